#pragma once
// Delayed and repeating calls owned by components, run after Update in game time.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/Object.h"
#include "engine/timer/TimerHandle.h"

namespace engine {

struct TimeState;

class TimerSystem {
 public:
  explicit TimerSystem(const TimeState& time) : time_(time) {}

  TimerHandle Add(ObjectId owner, int64_t delayNs, int64_t periodNs, std::function<void()> fn);
  void Cancel(TimerHandle handle);
  void CancelAll(ObjectId owner);
  // Runs every timer that is due, each at most once per frame, in the order they were added.
  void RunDue();
  size_t activeCount() const;

 private:
  struct Timer {
    uint64_t id;
    ObjectId owner;
    int64_t frame;   // added in this frame: never due before the next
    int64_t dueNs;
    int64_t periodNs;  // 0: once
    std::function<void()> fn;
    bool cancelled = false;
  };
  const TimeState& time_;
  std::vector<Timer> timers_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
