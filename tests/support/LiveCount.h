#pragma once
// A test object's count of how many of its kind are alive, so a test can prove that what it made (a routine's
// frame, a transport, a job's closure) was destroyed. Derive as `struct Guard : LiveCount<Guard> {};`: each
// kind counts on its own, copies included. `Counter` is std::atomic<int> for objects freed on other threads.
namespace testing_support {

template <class Kind, class Counter = int>
struct LiveCount {
  static inline Counter live{0};
  LiveCount() { ++live; }
  LiveCount(const LiveCount&) { ++live; }
  LiveCount& operator=(const LiveCount&) = default;
  ~LiveCount() { --live; }
};

}  // namespace testing_support
