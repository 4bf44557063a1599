#pragma once
// A scene object: a name, an active flag, a Transform and the components it owns.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace engine {

class Component;
class SceneData;
struct Scene;

class GameObject final : public Object {
 public:
  // Creates a root object in the scene being built, else in the active scene.
  static GameObject* Create(std::string name = "GameObject");
  // The first active object with this name, or with this path of names from a root ("Canvas/Panel").
  static GameObject* Find(std::string_view nameOrPath);

  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "Untagged" unless set; the main camera carries "MainCamera".
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  Scene scene() const;

  // Adds a component; `init` runs before Awake, so it can set fields as scene data would.
  template <class T>
  T* AddComponent() {
    return AddComponent<T>([](T&) {});
  }
  template <class T, class Init>
  T* AddComponent(Init&& init) {
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    Attach(std::move(owned));
    init(*raw);
    ActivateAttached(*raw);
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) out.push_back(t);
    return out;
  }
  // GetComponents without the list: for code that runs every frame.
  template <class T, class F>
  void ForEachComponent(F&& f) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) f(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> component);
  void ActivateAttached(Component& component);

  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  SceneData* scene_ = nullptr;  // set on root objects only
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

// Destroys at the end of the frame.
void Destroy(Object* object);
// Destroys now: OnDisable and OnDestroy run before this returns; memory is freed at a safe point.
void DestroyImmediate(Object* object);
// Moves a root object (and its children) to the set that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
