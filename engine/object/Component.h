#pragma once
// Base of every behaviour on a GameObject. The engine calls the lifecycle hooks in a fixed order (see
// Engine::Step); subclasses override the ones they need and never call the base.
#include <functional>
#include <string>

#include "engine/object/Object.h"
#include "engine/routine/Routine.h"
#include "engine/timer/TimerHandle.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component and runs it at once up to its first wait. It ends when it
  // returns, when stopped, or when the object is deactivated or destroyed (its frame destroyed, so RAII
  // inside it runs and it never resumes). Disabling the component alone does not stop it.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls fn after `delay` seconds of game time; repeating calls follow every `period` seconds. Timers keep
  // running while the object is inactive and end with the component or when cancelled.
  TimerHandle Invoke(float delaySeconds, std::function<void()> fn);
  TimerHandle InvokeRepeating(float firstSeconds, float periodSeconds, std::function<void()> fn);
  void CancelInvoke(TimerHandle handle);
  void CancelInvoke();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // A child was added to or taken from its transform (not called for children destroyed with Destroy). Also
  // called while its object is inactive, so a layout stays right before it is shown.
  virtual void OnTransformChildrenChanged() {}

 private:
  friend class World;
  friend class RoutineScheduler;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  bool lifecycleStarted_ = false;  // set once its init ran (and, in a scene build, the whole scene exists)
  detail::RoutineRecord* routines_ = nullptr;  // intrusive list of routines this component owns
};

}  // namespace engine

#include "engine/object/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
