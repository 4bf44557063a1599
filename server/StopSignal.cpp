#include "server/StopSignal.h"

namespace content_server {

void StopSignal::Raise() {
  {
    std::lock_guard lock(mutex_);
    raised_ = true;
  }
  changed_.notify_all();
}

bool StopSignal::raised() const {
  std::lock_guard lock(mutex_);
  return raised_;
}

bool StopSignal::WaitFor(std::chrono::duration<double> duration) const {
  std::unique_lock lock(mutex_);
  const auto d = std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration);
  return !changed_.wait_for(lock, d, [this] { return raised_; });
}

}  // namespace content_server
