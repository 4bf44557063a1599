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
  int running = 0;  // >0 while its code is on the stack: it cannot be destroyed then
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
  void FinishIfOver(detail::RoutineRecord* record);
  void Finish(detail::RoutineRecord* record);
  bool Due(const detail::WaitNode& node) const;

  const TimeState& time_;
  detail::WaitList frameWaits_;
  detail::WaitList endOfFrame_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
