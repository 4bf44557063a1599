#pragma once
// Delivers ad-network callbacks on the main thread, at the Network point of a frame later than the one that
// asked, so an SDK never calls back inside the call that started the work. Items left when the engine shuts
// down (or a new engine starts) are dropped with the run they belonged to.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

class AdCallbackQueue : public std::enable_shared_from_this<AdCallbackQueue> {
 public:
  static std::shared_ptr<AdCallbackQueue> Create();
  ~AdCallbackQueue();
  AdCallbackQueue(const AdCallbackQueue&) = delete;
  AdCallbackQueue& operator=(const AdCallbackQueue&) = delete;

  // Runs fn once, in a later frame, when at least delaySeconds of unscaled time have passed. Items due in
  // the same frame run in order of due time, then of posting. Without a running engine fn is dropped and
  // logged.
  void Post(double delaySeconds, std::function<void()> fn);
  // Runs every frame at the same point, before the due items (a countdown on screen).
  void SetTick(std::function<void()> tick);
  size_t pending() const { return items_.size(); }

 private:
  AdCallbackQueue() = default;
  bool Attach();
  void RunDue();

  struct Item {
    uint64_t seq;
    int64_t postedFrame;
    int64_t dueNs;
    std::function<void()> fn;
  };
  std::vector<Item> items_;
  std::function<void()> tick_;
  engine::Engine* engine_ = nullptr;
  int hookId_ = 0;
  // Lives inside the frame hook: it expires when the engine drops its hooks, so a later engine at the same
  // address is still told apart.
  std::weak_ptr<int> hookAlive_;
  uint64_t nextSeq_ = 1;
};

}  // namespace platform
