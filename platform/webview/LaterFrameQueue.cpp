#include "platform/webview/LaterFrameQueue.h"

#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace platform {

struct LaterFrameQueue::State {
  struct Entry {
    int64_t frame;
    std::function<void()> fn;
  };
  std::vector<Entry> entries;
  // Lives as long as the frame hook that delivers this queue; expired once that engine has gone.
  std::weak_ptr<void> hook;

  void Deliver() {
    const int64_t now = engine::Time::frameCount();
    std::vector<Entry> due;
    std::vector<Entry> later;
    for (Entry& e : entries) (e.frame < now ? due : later).push_back(std::move(e));
    entries = std::move(later);
    // What the work posts lands in `entries` stamped with this frame, so it waits for the next one.
    for (Entry& e : due) engine::RunGuarded("a web-view notice", e.fn);
  }
};

LaterFrameQueue::LaterFrameQueue() : state_(std::make_shared<State>()) {}
LaterFrameQueue::~LaterFrameQueue() = default;

void LaterFrameQueue::Post(std::function<void()> fn) {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!e) {
    engine::Debug::LogWarning("Web view: no engine runs, a notice was dropped");
    return;
  }
  if (state_->hook.expired()) {
    auto token = std::make_shared<int>(0);
    state_->hook = token;
    e->AddFrameHook(engine::FrameHook::Network, [weak = std::weak_ptr<State>(state_), token] {
      if (auto s = weak.lock()) s->Deliver();
    });
  }
  state_->entries.push_back({engine::Time::frameCount(), std::move(fn)});
}

size_t LaterFrameQueue::pending() const { return state_->entries.size(); }

}  // namespace platform
