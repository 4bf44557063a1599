#pragma once
// Work for the main thread that must run in a later frame than the one it was posted in (web-view notices
// and script results). Delivered at the engine's network point, in posting order.
#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

class LaterFrameQueue {
 public:
  LaterFrameQueue();
  ~LaterFrameQueue();
  LaterFrameQueue(const LaterFrameQueue&) = delete;
  LaterFrameQueue& operator=(const LaterFrameQueue&) = delete;

  // Main thread. Dropped (with a log line) when no engine runs; what is still queued when the queue or its
  // engine goes away is dropped with it.
  void Post(std::function<void()> fn);
  size_t pending() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform
