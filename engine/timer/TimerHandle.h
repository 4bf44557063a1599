/*
 * Names a timer by id; 0, the default, means no timer.
 */
#pragma once
#include <cstdint>

namespace engine {

struct TimerHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend constexpr bool operator==(TimerHandle, TimerHandle) = default;
};

}  // namespace engine
