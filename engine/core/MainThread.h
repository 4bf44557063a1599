#pragma once
// Hands work finished on another thread to the main thread, where the engine runs it once a frame.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // Thread-safe. Returns false (and drops fn) once the queue's engine has shut down.
  bool Post(std::function<void()> fn);
  // Main thread: runs everything posted so far, in posting order.
  void Drain();
  void Close();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  bool closed_ = false;
};

class MainThread {
 public:
  // Thread-safe: posts to the engine running now; dropped when none runs.
  static bool Post(std::function<void()> fn);
  // The current engine's queue, for workers that may outlive it (posting then is a no-op).
  static std::shared_ptr<MainThreadQueue> Queue();

 private:
  friend class Engine;
  static void SetCurrent(std::shared_ptr<MainThreadQueue> queue);
};

}  // namespace engine
