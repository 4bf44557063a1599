#pragma once
// Owns every started routine and resumes suspended ones at their points of the frame.
#include <cstdint>

#include "engine/routine/Routine.h"

namespace engine {

class Component;
struct TimeState;

namespace detail {
struct RoutineRecord {
  Routine root;
  Component* owner = nullptr;  // null once detached from its owner
  uint64_t id = 0;
  int running = 0;  // >0 while its code or its Until condition is on the stack: it cannot be destroyed then
  bool cancelled = false;
  RoutineRecord* prevInOwner = nullptr;
  RoutineRecord* nextInOwner = nullptr;
};
}  // namespace detail

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(Component& owner, RoutineHandle handle);
  void StopAll(Component& owner);

  void Suspend(detail::WaitNode& node);
  void Resume(detail::WaitNode& node);

  // Frame points: NextFrame, Seconds, RealSeconds and Until after Update; EndOfFrame at the end.
  void ResumeFrameWaits();
  void ResumeEndOfFrame();

  size_t waitingCount() const { return frameWaits_.size() + endOfFrame_.size(); }

 private:
  void Cancel(detail::RoutineRecord* record);
  // Runs `fn` (a resumption, a condition: code that may end the routine) with the routine's frames pinned, so
  // nothing the scheduler still holds inside them (wait node, condition) is freed under it. A routine that
  // ended meanwhile is freed after `fn`. True when the routine goes on: false means its nodes are gone, or
  // (cancelled under an outer pin) must not be resumed or queued again.
  template <class F>
  bool RunPinned(detail::RoutineRecord* record, F&& fn) {
    ++record->running;
    fn();
    --record->running;
    if (FinishIfOver(record)) return false;
    return !record->cancelled;
  }
  // Frees a routine that is over (ended or cancelled) unless its code is on the stack. True if freed.
  bool FinishIfOver(detail::RoutineRecord* record);
  void Finish(detail::RoutineRecord* record);
  bool Due(const detail::WaitNode& node) const;

  const TimeState& time_;
  detail::WaitList frameWaits_;
  detail::WaitList endOfFrame_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
