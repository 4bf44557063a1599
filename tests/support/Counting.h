#pragma once
// Test objects that count what happens to them: how many of a kind are alive, and a component's pointer
// callbacks.
#include "engine/input/PointerHandler.h"
#include "engine/object/Component.h"

namespace testing_support {

// How many of its kind are alive, so a test can prove that what it made (a routine's frame, a transport, a
// job's closure) was destroyed. Derive as `struct Guard : LiveCount<Guard> {};`: each kind counts on its
// own, copies included. `Counter` is std::atomic<int> for objects freed on other threads.
template <class Kind, class Counter = int>
struct LiveCount {
  static inline Counter live{0};
  LiveCount() { ++live; }
  LiveCount(const LiveCount&) { ++live; }
  LiveCount& operator=(const LiveCount&) = default;
  ~LiveCount() { --live; }
};

// Counts the presses and clicks the pointer gives its object.
class ClickCount : public engine::Component, public engine::PointerHandler {
 public:
  int presses = 0;
  int clicks = 0;
  void OnPointerDown(const engine::PointerEvent&) override { ++presses; }
  void OnPointerClick(const engine::PointerEvent&) override { ++clicks; }
};

}  // namespace testing_support
