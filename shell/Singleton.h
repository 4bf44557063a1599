#pragma once
// Base of a component of which exactly one instance exists for the app's run:
//
//   class MusicPlayer : public Singleton<MusicPlayer> { ... };
//   if (MusicPlayer* p = MusicPlayer::Instance()) ...
//
// Instance() takes the one in the loaded scenes, or creates it on an object of its own that survives scene
// loads. Once an instance has been destroyed (the app is ending), Instance() returns nullptr for the rest of
// the run instead of bringing a new one up half-way through shutdown.
// No component of this app is built on it yet: it is the base for a service that creates itself on first use.
#include <mutex>
#include <string>

#include "engine/core/AppStatic.h"
#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/FindObjects.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "shell/TypeName.h"

namespace shell {

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance();

  static inline engine::AppStatic<engine::Ref<T>> _instance;
  // Recursive, so a T whose Awake reads Instance() on the creating thread does not deadlock.
  static inline std::recursive_mutex _lock;
  static inline engine::AppStatic<bool> applicationIsQuitting{false};

 protected:
  // Subclasses that need clean-up override OnSingletonDestroy; the flag must be set whatever they do.
  void OnDestroy() final {
    applicationIsQuitting = true;
    OnSingletonDestroy();
  }
  virtual void OnSingletonDestroy() {}
};

template <class T>
T* Singleton<T>::Instance() {
  const std::string typeName = detail::TypeName<T>();
  if (applicationIsQuitting) {
    engine::Debug::LogWarning("[Singleton] Instance '" + typeName +
                              "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  std::lock_guard lock(_lock);
  if (!_instance.get()) {
    T* found = engine::FindObjectOfType<T>();
    _instance = engine::Ref<T>(found);
    if (engine::FindObjectsOfType<T>().size() > 1) {
      engine::Debug::LogError(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
          "scene might fix it.");
      return _instance.get().get();
    }
    if (!found) {
      engine::GameObject* singleton = engine::GameObject::Create();
      T* created = singleton->AddComponent<T>();
      _instance = engine::Ref<T>(created);
      singleton->SetName("(singleton) " + typeName);
      engine::DontDestroyOnLoad(singleton);
      engine::Debug::Log("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                         singleton->name() + "' was created with DontDestroyOnLoad.");
    } else {
      engine::Debug::Log("[Singleton] Using instance already created: " + found->gameObject()->name());
    }
  }
  return _instance.get().get();
}

}  // namespace shell
