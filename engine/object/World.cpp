/*
 * Moves components through their hooks by comparing the state they should have with flags for the
 * hooks they have had. Activation, enabling and reparenting lead to Sync, which runs Awake,
 * OnEnable and OnDisable and queues Start for RunStarts. During a build, attached components wait
 * until EndBuild releases them. Destruction runs the closing hooks and sets flags; Collect erases
 * what is flagged once hookDepth_ is back at zero, because callers further up the stack may still
 * hold raw pointers.
 */
#include "engine/object/World.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneSystem.h"
#include "engine/timer/TimerSystem.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Parents come before their children, so teardown hooks run from the top down. The list is a
// snapshot: a hook that reparents something does not disturb the loops over it.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(*child->gameObject(), out);
}

template <class T>
void EraseOne(std::vector<T*>& v, T* item) {
  if (auto it = std::find(v.begin(), v.end(), item); it != v.end()) v.erase(it);
}

}  // namespace

std::string HookOwnerName(const Component& c) { return c.name(); }

World::World(Engine& engine) : engine_(engine) {}
World::~World() = default;

GameObject* World::Create(std::string name) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* go = owned.get();
  // A new object starts as a root; giving it a parent later takes it out of this list again.
  SceneData& scene = building_ ? *building_ : engine_.scenes().active();
  go->scene_ = &scene;
  scene.roots.push_back(go);
  objects_.push_back(std::move(owned));
  return go;
}

void World::Attach(GameObject& owner, std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = &owner;
  if (owner.destroyed_) c->destroyed_ = true;  // never lives; freed with its object
  owner.components_.push_back(std::move(component));
  if (!c->destroyed_) components_.push_back(c);
  // Adds the owner once per component, so an object with three components appears three times;
  // EndBuild drops the repeats.
  if (building_) built_.push_back(&owner);
}

void World::ActivateAttached(Component& component) {
  if (building_) return;  // EndBuild starts the lifecycle of everything the scene created
  component.lifecycleStarted_ = true;
  Sync(component);
  CollectIfSafe();
}

// Safe to repeat: with nothing changed it runs no hook. Each flag is set before its hook runs, so
// a hook that leads back here, for example by disabling its own component, cannot trigger the same
// hook twice.
void World::Sync(Component& c) {
  if (c.destroyed_ || !c.lifecycleStarted_) return;
  GameObject& go = *c.gameObject_;
  if (!c.awoken_) {
    if (!go.activeInHierarchy_) return;
    c.awoken_ = true;
    CallHook(c, "Awake", [&] { c.Awake(); });
    if (c.destroyed_) return;
  }
  // Computed after Awake, so a component that disables itself there gets no OnEnable.
  const bool want = c.enabled_ && go.activeInHierarchy_;
  if (want && !c.enableNotified_) {
    c.enableNotified_ = true;
    CallHook(c, "OnEnable", [&] { c.OnEnable(); });
    // Being disabled and enabled again before Start queues the component twice; RunStarts skips
    // the second entry because started_ is set by then.
    if (!c.started_ && !c.destroyed_) pendingStart_.emplace_back(&c);
  } else if (!want && c.enableNotified_) {
    c.enableNotified_ = false;
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
  }
  // Deactivating the object ends its routines; disabling only the component does not.
  if (!c.destroyed_ && !go.activeInHierarchy_ && c.routines_) engine_.routines().StopAll(c);
}

void World::SetActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active || object.destroyed_) return;
  object.activeSelf_ = active;
  RefreshActive(object);
}

void World::RefreshActive(GameObject& root) {
  // Settle the whole subtree's state first, so hooks see a consistent hierarchy.
  std::vector<Ref<GameObject>> changed;
  auto walk = [&](auto& self, GameObject& go, bool parentActive) -> void {
    const bool now = go.activeSelf_ && parentActive && !go.destroyed_;
    // A child switched off by its own activeSelf_ stays inactive when its parent is activated, so
    // the walk leaves its whole subtree alone.
    if (now == go.activeInHierarchy_) return;  // nothing below changes either
    go.activeInHierarchy_ = now;
    changed.emplace_back(&go);
    for (Transform* child : go.transform_.children_) self(self, *child->gameObject(), now);
  };
  const Transform* parent = root.transform_.parent_;
  // A root counts as having an active parent, so its own activeSelf_ decides.
  walk(walk, root, parent ? parent->gameObject()->activeInHierarchy_ : true);

  // Components a scene build is still creating wait for EndBuild (Sync skips them); others react now.
  for (const auto& ref : changed) {
    GameObject* go = ref.get();
    if (!go) continue;
    // The size is read again on each turn because a hook may attach components to this object,
    // which can reallocate the vector.
    for (size_t i = 0; i < go->components_.size(); ++i) Sync(*go->components_[i]);
  }
  CollectIfSafe();
}

void World::SetEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  // Stored even while the object is inactive; Sync then acts on it when the object becomes active.
  component.enabled_ = enabled;
  Sync(component);
  CollectIfSafe();
}

void World::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
  if (parent == child.parent_) return;
  // A cycle would make the climb to the root in SceneOf endless.
  if (parent && (parent == &child || parent->IsChildOf(&child))) {
    Debug::LogError("Cannot make '" + child.gameObject()->name() + "' a child of itself or of its own children");
    return;
  }
  // World values depend on the old parent chain, so they are read before Detach breaks it.
  const Vector3 worldPos = child.position();
  const Quaternion worldRot = child.rotation();
  const Vector3 worldScale = child.lossyScale();
  GameObject& go = *child.gameObject();
  // Also read before Detach, which clears both links; afterwards SceneOf would fall back to the
  // active scene.
  SceneData& scene = SceneOf(go);
  // Held by reference: hooks below may destroy either parent.
  const Ref<GameObject> was(child.parent_ ? child.parent_->gameObject() : nullptr);
  const Ref<GameObject> now(parent ? parent->gameObject() : nullptr);
  Detach(go);
  if (parent) {
    child.parent_ = parent;
    parent->children_.push_back(&child);
  } else {
    go.scene_ = &scene;
    scene.roots.push_back(&go);
  }
  if (worldPositionStays) {
    child.SetPosition(worldPos);
    child.SetRotation(worldRot);
    child.SetLocalScale(parent ? Vector3::InverseScale(worldScale, parent->lossyScale()) : worldScale);
  }
  // Runs once the new link is in place: moving an active object under an inactive parent
  // deactivates it here, before either parent is told of the change.
  RefreshActive(go);
  NotifyChildrenChanged(was.get());
  NotifyChildrenChanged(now.get());
  CollectIfSafe();
}

void World::NotifyChildrenChanged(GameObject* object) {
  if (!object || object->destroyed_) return;
  // Keeps the object and its component list in memory for the whole loop, even if one of the hooks
  // destroys the object.
  HookScope scope(*this);
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component& c = *object->components_[i];
    // Components a scene build still holds get no hook before their Awake could run.
    if (c.destroyed_ || !c.lifecycleStarted_) continue;
    CallHook(c, "OnTransformChildrenChanged", [&] { c.OnTransformChildrenChanged(); });
  }
}

// An object is listed either among its parent's children or among a scene's roots. Afterwards it
// is in neither, and a second call does nothing.
void World::Detach(GameObject& object) {
  Transform& t = object.transform_;
  if (t.parent_) {
    EraseOne(t.parent_->children_, &t);
    t.parent_ = nullptr;
  } else if (object.scene_) {
    EraseOne(object.scene_->roots, &object);
    object.scene_ = nullptr;
  }
}

SceneData& World::SceneOf(const GameObject& object) const {
  // Only roots carry scene_, so a child's scene is found by climbing.
  const Transform* t = &object.transform_;
  while (t->parent_) t = t->parent_;
  SceneData* s = t->gameObject()->scene_;
  return s ? *s : engine_.scenes().active();
}

void World::Destroy(Object* object) {
  if (!object || !object->alive()) return;
  // Queued as a Ref, so an object queued twice, or destroyed before the queue is handled, reads
  // empty and is skipped.
  if (auto* go = dynamic_cast<GameObject*>(object)) pendingDestroyObjects_.emplace_back(go);
  else if (auto* c = dynamic_cast<Component*>(object)) pendingDestroyComponents_.emplace_back(c);
}

void World::DestroyNow(Object* object) {
  if (!object || !object->alive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) DestroyObjectNow(*go);
  else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponentNow(*c);
  CollectIfSafe();
}

void World::DestroyObjectNow(GameObject& object) {
  if (object.destroyed_) return;
  HookScope scope(*this);
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* go : subtree) go->destroyed_ = true;  // later Destroy calls on them are no-ops
  // OnDisable runs across the whole subtree before the first OnDestroy, so no component is ended
  // while others still wait for their OnDisable.
  for (GameObject* go : subtree) {
    go->activeInHierarchy_ = false;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.enableNotified_) {
        c.enableNotified_ = false;
        CallHook(c, "OnDisable", [&] { c.OnDisable(); });
      }
    }
  }
  for (GameObject* go : subtree)
    for (size_t i = 0; i < go->components_.size(); ++i) EndComponent(*go->components_[i]);
  // Objects are marked dead only after the OnDestroy loop, so those hooks can still reach the
  // subtree's objects through Refs.
  for (GameObject* go : subtree) {
    engine_.tweens().KillTarget(go->id());
    go->MarkDestroyed();
  }
  Detach(object);
  garbage_ = true;
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  HookScope scope(*this);
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
  }
  EndComponent(c);
  garbage_ = true;
}

void World::EndComponent(Component& c) {
  // Stops a second ending, as when OnDisable destroys its own component. destroyed_ alone is not
  // enough: Attach sets it on a component added to a dying object, which still has to be marked
  // dead here.
  if (c.destroyed_ && !c.alive()) return;
  c.destroyed_ = true;
  engine_.routines().StopAll(c);
  engine_.timers().CancelAll(c.id());
  if (c.awoken_) CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
  engine_.routines().StopAll(c);  // in case OnDestroy started one
  c.MarkDestroyed();
}

void World::DontDestroyOnLoad(GameObject& object) {
  if (object.destroyed_) return;
  if (object.transform_.parent_) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects: '" + object.name() + "' has a parent");
    return;
  }
  SceneData& survivors = engine_.scenes().survivors();
  if (object.scene_ == &survivors) return;
  // Must come before scene_ changes, since Detach uses scene_ to pick the root list to erase from.
  Detach(object);
  object.scene_ = &survivors;
  survivors.roots.push_back(&object);
}

GameObject* World::Find(std::string_view nameOrPath) const {
  std::string_view rest;
  std::string_view first = nameOrPath;
  const bool isPath = nameOrPath.find('/') != std::string_view::npos;
  // "/Panel/Button/Text" splits into first "Panel" and rest "Button/Text"; "/Panel" leaves rest
  // empty, which means the root itself.
  if (isPath) {
    if (first.starts_with('/')) first.remove_prefix(1);
    const auto slash = first.find('/');
    rest = slash == std::string_view::npos ? std::string_view{} : first.substr(slash + 1);
    first = first.substr(0, slash);
  }
  auto search = [&](const SceneData& scene) -> GameObject* {
    for (GameObject* root : scene.roots) {
      if (isPath) {
        if (root->name() != first) continue;
        GameObject* hit = rest.empty() ? root : nullptr;
        if (!hit)
          if (Transform* t = root->transform_.Find(rest)) hit = t->gameObject();
        // Transform::Find also returns inactive objects, so such a hit is passed over and the next
        // root of the same name is tried.
        if (hit && hit->activeInHierarchy_) return hit;
        continue;
      }
      std::vector<GameObject*> stack{root};
      while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Everything below an inactive object is inactive too, so its children are not pushed.
        if (!go->activeInHierarchy_) continue;
        if (go->name() == nameOrPath) return go;
        const auto& kids = go->transform_.children_;
        // Pushed in reverse so the first child is popped first, giving a depth-first search in
        // hierarchy order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
      }
    }
    return nullptr;
  };
  if (GameObject* hit = search(engine_.scenes().active())) return hit;
  return search(engine_.scenes().survivors());
}

void World::BeginBuild(SceneData& scene) {
  building_ = &scene;
  built_.clear();
}

// Beginning again inside a running build would clear built_ and lose the objects already waiting,
// so only the outermost hold begins and ends one.
World::BuildHold::BuildHold(World& w) : w_(w), owns_(w.building_ == nullptr) {
  if (owns_) w_.BeginBuild(w_.engine_.scenes().active());
}

World::BuildHold::~BuildHold() {
  if (owns_) w_.EndBuild();
}

void World::EndBuild() {
  // Cleared before any hook runs, so components that an Awake attaches start at once instead of
  // waiting for a build that is over.
  building_ = nullptr;
  // Every object the build touched, once each, in creation order.
  std::vector<Ref<GameObject>> touched;
  // Emptied by swapping because a hook may open a new BuildHold, which clears and refills built_.
  touched.swap(built_);
  std::unordered_set<const GameObject*> seen;
  std::vector<Ref<GameObject>> objects;
  for (const auto& ref : touched)
    if (GameObject* go = ref.get(); go && seen.insert(go).second) {
      objects.push_back(ref);
      // Set on all objects before the first Sync, so an Awake that activates another object of the
      // build takes effect on it immediately.
      for (auto& c : go->components_) c->lifecycleStarted_ = true;
    }
  {
    HookScope scope(*this);  // nothing is freed while this list is walked
    for (const auto& ref : objects)
      for (size_t i = 0; ref && i < ref->components_.size(); ++i) Sync(*ref->components_[i]);
  }
  CollectIfSafe();
}

void World::DestroyAll(SceneData& scene) {
  // Until none is left: OnDisable and OnDestroy may create objects in this very scene, and any left behind
  // would outlive the scene they point at.
  while (!scene.roots.empty()) {
    // A copy, because destroying a root erases it from scene.roots.
    const std::vector<GameObject*> roots = scene.roots;
    for (GameObject* root : roots) {
      if (root->destroyed_) Detach(*root);  // a hook moved a dying child up to the root
      else DestroyObjectNow(*root);
    }
  }
  CollectIfSafe();
}

void World::RunStarts() {
  // Components created by a Start get theirs in the same pass, still before any Update.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (const auto& ref : batch) {
      Component* c = ref.get();
      // A component disabled since it was queued is dropped here; enabling it again queues it
      // anew.
      if (!c || c->started_ || !c->enableNotified_) continue;
      c->started_ = true;
      CallHook(*c, "Start", [&] { c->Start(); });
    }
  }
}

void World::RunUpdates() {
  const size_t count = components_.size();  // components added now wait for their Start
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // Checked right before each call, so an Update that disables or destroys a later component
    // stops that one in the same pass. Indices stay valid because nothing is erased while a hook
    // runs.
    if (c->destroyed_ || !c->started_ || !c->enableNotified_) continue;
    CallHook(*c, "Update", [&] { c->Update(); });
  }
}

void World::RunLateUpdates() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->destroyed_ || !c->started_ || !c->enableNotified_) continue;
    CallHook(*c, "LateUpdate", [&] { c->LateUpdate(); });
  }
}

void World::DestroyPending() {
  // OnDestroy may ask for more destruction; it happens in this same pass.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    // Taken out first, so Destroy calls made by hooks land in fresh queues for the next turn of
    // the loop.
    auto objects = std::move(pendingDestroyObjects_);
    auto comps = std::move(pendingDestroyComponents_);
    pendingDestroyObjects_.clear();
    pendingDestroyComponents_.clear();
    for (const auto& ref : comps)
      if (Component* c = ref.get()) DestroyComponentNow(*c);
    for (const auto& ref : objects)
      if (GameObject* go = ref.get()) DestroyObjectNow(*go);
  }
  CollectIfSafe();
}

void World::CollectIfSafe() {
  if (garbage_ && hookDepth_ == 0) Collect();
}

void World::Collect() {
  garbage_ = false;
  // The raw pointers go first: this test reads the components, which the steps below free.
  std::erase_if(components_, [](const Component* c) { return c->destroyed_; });
  for (auto& go : objects_) {
    // A destroyed object frees its remaining components along with itself in the last step.
    if (go->destroyed_) continue;
    std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->destroyed_; });
}

}  // namespace engine
