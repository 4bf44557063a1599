#pragma once
// Seconds to whole nanoseconds of engine time. Durations usually arrive as floats (scene settings); a float
// such as 0.3f is really 0.30000001..., which would end a 0.3 s wait one frame late. So a float is read as the
// shortest decimal that gives it back ("0.3"), i.e. as the value that was written down.
#include <charconv>
#include <cstdint>
#include <type_traits>

namespace engine {

// Longer waits (up to infinity) are held at this, about 73 years: far past any run, yet small enough that
// adding it to a clock reading, or doubling it, cannot overflow.
inline constexpr int64_t kMaxDurationNs = INT64_MAX / 4;

inline int64_t SecondsToNs(double seconds) {
  if (!(seconds > 0)) return 0;
  const double ns = seconds * 1e9 + 0.5;
  return ns < static_cast<double>(kMaxDurationNs) ? static_cast<int64_t>(ns) : kMaxDurationNs;
}

inline int64_t SecondsToNs(float seconds) {
  if (!(seconds > 0)) return 0;
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, seconds).ptr;
  double asWritten = static_cast<double>(seconds);
  std::from_chars(buf, end, asWritten);
  return SecondsToNs(asWritten);
}

template <class T>
  requires std::is_integral_v<T>
int64_t SecondsToNs(T seconds) {
  return SecondsToNs(static_cast<double>(seconds));
}

}  // namespace engine
