/*
 * Hands creation, lookup, activation, attaching and destruction to the current engine's world, so
 * these calls need a current engine. Only the scene lookup does its own work, by climbing the
 * transforms.
 */
#include "engine/object/GameObject.h"

#include "engine/Engine.h"
#include "engine/object/Component.h"
#include "engine/object/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}
// Defined here because deleting the owned components needs the full Component type, which the
// header only forward-declares.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return Engine::Current().world().Create(std::move(name)); }

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Current().world().Find(nameOrPath); }

void GameObject::SetActive(bool active) { Engine::Current().world().SetActive(*this, active); }

// Only roots carry scene_, so it climbs first: for Canvas/Panel it reads the one on Canvas. A root
// without one gives a default Scene.
Scene GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  const SceneData* s = t->gameObject()->scene_;
  return s ? SceneSystem::ToScene(*s) : Scene{};
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Engine::Current().world().Attach(*this, std::move(component));
}

void GameObject::ActivateAttached(Component& component) { Engine::Current().world().ActivateAttached(component); }

void Destroy(Object* object) { Engine::Current().world().Destroy(object); }
void DestroyImmediate(Object* object) { Engine::Current().world().DestroyNow(object); }
void DontDestroyOnLoad(GameObject* object) {
  // The world takes a reference, so null is filtered out here.
  if (object) Engine::Current().world().DontDestroyOnLoad(*object);
}

}  // namespace engine
