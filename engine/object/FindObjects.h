#pragma once
// Scene-wide lookups by component type, over every loaded scene and the survivors, in creation order.
#include <vector>

#include "engine/Engine.h"
#include "engine/object/Component.h"
#include "engine/object/World.h"

namespace engine {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  for (Component* c : Engine::Current().world().components()) {
    if (!c->alive() || (!includeInactive && !c->gameObject()->activeInHierarchy())) continue;
    if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
  }
  return found;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Component* c : Engine::Current().world().components()) {
    if (!c->alive() || (!includeInactive && !c->gameObject()->activeInHierarchy())) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

}  // namespace engine
