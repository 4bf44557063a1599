#include "engine/timer/TimerSystem.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/time/TimeState.h"

namespace engine {

TimerHandle TimerSystem::Add(ObjectId owner, int64_t delayNs, int64_t periodNs, std::function<void()> fn) {
  const uint64_t id = nextId_++;
  timers_.push_back({id, owner, time_.frameCount, time_.timeNs + std::max<int64_t>(delayNs, 0), periodNs,
                     std::move(fn)});
  return {id};
}

void TimerSystem::Cancel(TimerHandle handle) {
  for (auto& t : timers_)
    if (t.id == handle.id) t.cancelled = true;
}

void TimerSystem::CancelAll(ObjectId owner) {
  for (auto& t : timers_)
    if (t.owner == owner) t.cancelled = true;
}

void TimerSystem::RunDue() {
  // Index loop: a callback may add timers (they wait for a later frame) or cancel any of them.
  const size_t count = timers_.size();
  for (size_t i = 0; i < count; ++i) {
    Timer& t = timers_[i];
    if (t.cancelled || t.frame >= time_.frameCount || time_.timeNs < t.dueNs) continue;
    if (!Object::IsAlive(t.owner)) {
      t.cancelled = true;
      continue;
    }
    if (t.periodNs > 0) t.dueNs += t.periodNs;
    else t.cancelled = true;
    auto fn = t.fn;  // the vector may grow during the call
    RunGuarded("a timer", fn);
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

size_t TimerSystem::activeCount() const {
  return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.cancelled; }));
}

}  // namespace engine
