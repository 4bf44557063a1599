#pragma once
// One flag that ends every wait of the server at once (delays, trickles), so stopping never hangs.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace content_server {

class StopSignal {
 public:
  void Raise();
  bool raised() const;
  // Waits up to `duration`; false when the stop was raised first.
  bool WaitFor(std::chrono::duration<double> duration) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool raised_ = false;
};

}  // namespace content_server
