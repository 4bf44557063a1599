#include "engine/routine/RoutineScheduler.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/time/TimeState.h"

namespace engine {

using detail::RoutineRecord;
using detail::WaitKind;
using detail::WaitList;
using detail::WaitNode;

namespace detail {
void Suspend(WaitNode& node) { Engine::Current().routines().Suspend(node); }
void ResumeNow(WaitNode& node) { Engine::Current().routines().Resume(node); }
}  // namespace detail

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  auto* record = new RoutineRecord{std::move(routine), &owner, nextId_++};
  record->nextInOwner = owner.routines_;
  if (owner.routines_) owner.routines_->prevInOwner = record;
  owner.routines_ = record;

  const RoutineHandle handle{record->id};
  record->root.handle().promise().record = record;
  RunPinned(record, [&] { record->root.handle().resume(); });
  return handle;
}

void RoutineScheduler::Stop(Component& owner, RoutineHandle handle) {
  for (RoutineRecord* r = owner.routines_; r; r = r->nextInOwner) {
    if (r->id == handle.id) {
      Cancel(r);
      return;
    }
  }
}

void RoutineScheduler::StopAll(Component& owner) {
  while (owner.routines_) Cancel(owner.routines_);
}

void RoutineScheduler::Cancel(RoutineRecord* r) {
  // Detach from the owner at once: the owner may be on its way out.
  if (r->owner) {
    if (r->prevInOwner) r->prevInOwner->nextInOwner = r->nextInOwner;
    else r->owner->routines_ = r->nextInOwner;
    if (r->nextInOwner) r->nextInOwner->prevInOwner = r->prevInOwner;
    r->owner = nullptr;
    r->prevInOwner = r->nextInOwner = nullptr;
  }
  r->cancelled = true;
  // A pinned routine (its code or its condition on the stack) must not be destroyed under its own feet; it
  // goes when whoever pinned it is done with it.
  if (r->running == 0) Finish(r);
}

bool RoutineScheduler::FinishIfOver(RoutineRecord* r) {
  if (r->running == 0 && (r->cancelled || r->root.done())) {
    Finish(r);
    return true;
  }
  return false;
}

void RoutineScheduler::Finish(RoutineRecord* r) {
  if (!r->cancelled && r->root.handle().promise().error) {
    const std::string who = r->owner ? r->owner->name() : std::string("?");
    try {
      std::rethrow_exception(r->root.handle().promise().error);
    } catch (const std::exception& e) {
      Debug::LogError("Routine on '" + who + "' ended with an exception: " + e.what());
    } catch (...) {
      Debug::LogError("Routine on '" + who + "' ended with an exception");
    }
  }
  if (r->owner) {
    r->cancelled = true;  // unlink from the owner below, then destroy
    if (r->prevInOwner) r->prevInOwner->nextInOwner = r->nextInOwner;
    else r->owner->routines_ = r->nextInOwner;
    if (r->nextInOwner) r->nextInOwner->prevInOwner = r->prevInOwner;
    r->owner = nullptr;
  }
  delete r;  // destroys the frames; their wait nodes unlink themselves
}

void RoutineScheduler::Suspend(WaitNode& node) {
  node.frame = time_.frameCount;
  switch (node.kind) {
    case WaitKind::Seconds: node.dueNs = time_.timeNs + node.delayNs; break;
    case WaitKind::RealSeconds: node.dueNs = time_.unscaledTimeNs + node.delayNs; break;
    default: break;
  }
  switch (node.kind) {
    case WaitKind::EndOfFrame: endOfFrame_.PushBack(node); break;
    case WaitKind::External: break;  // held by the service that will resume it
    default: frameWaits_.PushBack(node); break;
  }
}

void RoutineScheduler::Resume(WaitNode& node) {
  const auto h = node.handle;
  node.Unlink();
  RoutineRecord* r = h.promise().record;
  if (r->cancelled) return;  // its frame goes once the code on the stack returns
  RunPinned(r, [&] { h.resume(); });
}

bool RoutineScheduler::Due(const WaitNode& node) const {
  if (node.frame >= time_.frameCount) return false;  // never in the frame it began waiting
  switch (node.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return time_.timeNs >= node.dueNs;
    case WaitKind::RealSeconds: return time_.unscaledTimeNs >= node.dueNs;
    case WaitKind::Until: return (*node.predicate)();
    default: return false;
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  // Walk a detached copy of the queue: routines resumed here may destroy others (their nodes unlink
  // themselves from it) or wait again (they join the live queue, for a later frame).
  WaitList pass;
  frameWaits_.MoveAllTo(pass);
  WaitList kept;
  while (WaitNode* node = pass.PopFront()) {
    RoutineRecord* r = node->handle.promise().record;
    bool due = false;
    bool readable = true;
    // An Until condition may end this very routine (stop it, deactivate or destroy its owner): pinned, its
    // frame, the condition and `node` outlive the call; an ended routine is freed then and `node` is gone.
    if (!RunPinned(r, [&] { readable = RunGuarded("a routine's Until condition", [&] { due = Due(*node); }); }))
      continue;
    if (!readable) {
      Cancel(r);  // a condition that cannot be read ends its routine
      continue;
    }
    if (due) Resume(*node);
    else kept.PushBack(*node);
  }
  frameWaits_.MoveAllTo(kept);
  kept.MoveAllTo(frameWaits_);
}

void RoutineScheduler::ResumeEndOfFrame() {
  WaitList pass;
  endOfFrame_.MoveAllTo(pass);
  while (WaitNode* node = pass.PopFront()) Resume(*node);
}

}  // namespace engine
