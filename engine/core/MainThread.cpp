/*
 * Carries functions from other threads to the main one through a locked queue. MainThread::Post
 * looks up the current engine's queue and adds to it, Drain runs what has gathered, and Close
 * makes later posts fail.
 */
#include "engine/core/MainThread.h"

#include "engine/core/Guarded.h"

namespace engine {
namespace {
std::mutex g_currentMutex;
std::shared_ptr<MainThreadQueue> g_current;  // guarded by g_currentMutex
}  // namespace

bool MainThreadQueue::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  pending_.push_back(std::move(fn));
  return true;
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but run without it, so a posted function may itself Post; that one
    // waits for the next Drain.
    batch.swap(pending_);
  }
  for (auto& fn : batch) RunGuarded("work posted to the main thread", fn);
}

void MainThreadQueue::Close() {
  // Declared before the lock, so the dropped functions are destroyed after it is released, and a
  // destructor that posts cannot deadlock.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(pending_);
}

bool MainThread::Post(std::function<void()> fn) {
  // Holding a shared_ptr keeps the queue alive during the call even if SetCurrent replaces it
  // meanwhile.
  auto queue = Queue();
  return queue && queue->Post(std::move(fn));
}

std::shared_ptr<MainThreadQueue> MainThread::Queue() {
  std::lock_guard lock(g_currentMutex);
  return g_current;
}

void MainThread::SetCurrent(std::shared_ptr<MainThreadQueue> queue) {
  std::lock_guard lock(g_currentMutex);
  g_current = std::move(queue);
}

}  // namespace engine
