/*
 * Passes a component's requests to the engine systems that carry them out: enabling to the world,
 * routines to the scheduler, delayed calls to the timers. Starting a routine or timer is checked
 * first, and a refusal gives an empty handle. Name, transform and active state are read through
 * gameObject_, which starts out null, so the component must be attached before they are used.
 */
#include "engine/object/Component.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Duration.h"
#include "engine/timer/TimerSystem.h"

namespace engine {

Component::~Component() {
  // Normally the world ended every routine before freeing us; an engine torn down mid-frame may not have.
  if (routines_ && Engine::TryCurrent()) Engine::Current().routines().StopAll(*this);
}

Transform* Component::transform() const { return &gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool on) { Engine::Current().world().SetEnabled(*this, on); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  // An empty routine is passed over without a warning.
  if (!routine.handle()) return {};
  if (destroyed_ || !gameObject_->activeInHierarchy()) {
    Debug::LogWarning("Routine couldn't be started because the object '" + name() + "' is inactive or destroyed");
    return {};  // the routine's frame is destroyed with `routine`
  }
  World& world = Engine::Current().world();
  RoutineHandle handle;
  {
    World::HookScope running(world);  // its code may destroy this very component
    handle = Engine::Current().routines().Start(*this, std::move(routine));
  }
  // Comes after the hook scope has closed. This component may be gone from here on, so only locals
  // are used.
  world.CollectIfSafe();
  return handle;
}

void Component::StopRoutine(RoutineHandle handle) {
  if (handle) Engine::Current().routines().Stop(*this, handle);
}

void Component::StopAllRoutines() { Engine::Current().routines().StopAll(*this); }


// Period 0 marks a one-shot timer. Timers are filed under id(), which is how CancelInvoke()
// without a handle finds them all.
TimerHandle Component::Invoke(float delaySeconds, std::function<void()> fn) {
  if (destroyed_ || !fn) return {};
  return Engine::Current().timers().Add(id(), SecondsToNs(delaySeconds), 0, std::move(fn));
}

TimerHandle Component::InvokeRepeating(float firstSeconds, float periodSeconds, std::function<void()> fn) {
  if (destroyed_ || !fn) return {};
  // Written as a negation so that NaN is refused along with 0 and negative periods.
  if (!(periodSeconds > 0)) {
    Debug::LogError("InvokeRepeating on '" + name() + "' needs a period above 0 seconds");
    return {};
  }
  return Engine::Current().timers().Add(id(), SecondsToNs(firstSeconds), SecondsToNs(periodSeconds), std::move(fn));
}

void Component::CancelInvoke(TimerHandle handle) { Engine::Current().timers().Cancel(handle); }
void Component::CancelInvoke() { Engine::Current().timers().CancelAll(id()); }

}  // namespace engine
