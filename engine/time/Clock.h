#pragma once
// Where frame time comes from: the wall clock in the player, a fixed step in tests.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Nanoseconds of real time that the coming frame covers.
  virtual int64_t NextFrameNs() = 0;
};

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(int64_t frameNs) : frameNs_(frameNs) {}
  int64_t NextFrameNs() override { return frameNs_; }
  void SetFrameNs(int64_t ns) { frameNs_ = ns; }

 private:
  int64_t frameNs_;
};

class RealClock final : public Clock {
 public:
  // A stall (a debugger, a slow disk) counts as at most this much, so game time never leaps.
  static constexpr int64_t kMaxFrameNs = 333'333'333;

  RealClock() : last_(std::chrono::steady_clock::now()) {}
  int64_t NextFrameNs() override {
    const auto now = std::chrono::steady_clock::now();
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_).count();
    last_ = now;
    return ns < 0 ? 0 : (ns > kMaxFrameNs ? kMaxFrameNs : ns);
  }

 private:
  std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
