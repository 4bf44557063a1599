#pragma once
// A reference to a scene object that reads empty once the object is destroyed, never dangling.
#include "engine/object/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), id_(p ? p->id() : ObjectId{}) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return Object::IsAlive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
