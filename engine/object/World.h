#pragma once
// Owns every GameObject of the engine and drives the component lifecycle.
//
// Lifecycle rules kept here:
// - Awake runs once, the first time the object is active in the hierarchy (even if the component is
//   disabled); OnEnable/OnDisable track "enabled and active in the hierarchy"; Start runs once before the
//   component's first Update; OnDestroy runs for components that were awoken.
// - While a scene is being built, lifecycle calls wait until the whole scene exists (fields set by the
//   builder are in place before Awake).
// - Destroying marks objects dead at once (Refs read empty, hooks stop) but frees memory only at a safe point,
//   never under code that is still running on the stack.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/Ref.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Object;
class SceneData;
class Transform;

class World {
 public:
  explicit World(Engine& engine);
  ~World();

  GameObject* Create(std::string name);
  void Attach(GameObject& owner, std::unique_ptr<Component> component);
  void ActivateAttached(Component& component);

  void SetActive(GameObject& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  void SetParent(Transform& child, Transform* parent, bool worldPositionStays);

  void Destroy(Object* object);     // at the end of the frame
  void DestroyNow(Object* object);  // hooks at once, memory at a safe point
  void DontDestroyOnLoad(GameObject& object);

  GameObject* Find(std::string_view nameOrPath) const;
  const std::vector<Component*>& components() const { return components_; }

  // Scene building: objects created between Begin and End belong to `scene`; their lifecycle starts at End.
  void BeginBuild(SceneData& scene);
  void EndBuild();
  SceneData* building() const { return building_; }

  // Holds the lifecycle of everything made while it lives until it ends, as a scene build does, so values
  // set after creation are in place before Awake. Inside a scene build it does nothing: the build's hold
  // covers it. New root objects go to the active scene.
  class BuildHold {
   public:
    explicit BuildHold(World& w);
    ~BuildHold();
    BuildHold(const BuildHold&) = delete;
    BuildHold& operator=(const BuildHold&) = delete;

   private:
    World& w_;
    bool owns_;
  };
  void DestroyAll(SceneData& scene);

  // Frame points.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void DestroyPending();
  // Frees the memory of destroyed objects unless code is running inside a hook.
  void CollectIfSafe();

  // Runs one hook of `c`; an exception ends up in the log instead of unwinding through the engine.
  template <class F>
  void CallHook(Component& c, const char* hook, F&& f);

  // Counts hook calls on the stack; memory is only freed when none is.
  class HookScope {
   public:
    explicit HookScope(World& w) : w_(w) { ++w_.hookDepth_; }
    ~HookScope() { --w_.hookDepth_; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

   private:
    World& w_;
  };

 private:
  void Sync(Component& c);
  void RefreshActive(GameObject& root);
  void NotifyChildrenChanged(GameObject* object);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void EndComponent(Component& c);
  void Detach(GameObject& object);
  SceneData& SceneOf(const GameObject& object) const;
  void Collect();

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every live component, in creation order (hook order)
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  SceneData* building_ = nullptr;
  std::vector<Ref<GameObject>> built_;
  int hookDepth_ = 0;
  bool garbage_ = false;
};

std::string HookOwnerName(const Component& c);

template <class F>
void World::CallHook(Component& c, const char* hook, F&& f) {
  HookScope scope(*this);
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in ") + hook + " of '" + HookOwnerName(c) + "': " + e.what());
  } catch (...) {
    Debug::LogError(std::string("Exception in ") + hook + " of '" + HookOwnerName(c) + "'");
  }
}

}  // namespace engine
