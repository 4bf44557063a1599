#pragma once
// Base of everything a scene holds. Each object has an id that never repeats within the process, so a Ref
// can tell a live object from a destroyed one (even while the memory is still waiting to be freed).
#include <cstdint>

namespace engine {

struct ObjectId {
  uint32_t slot = 0;
  uint64_t serial = 0;  // 0: no object
  friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }
  // False from the moment the object is destroyed.
  bool alive() const { return IsAlive(id_); }

  static bool IsAlive(ObjectId id);

 protected:
  Object();
  // Called once when the object is destroyed: every Ref to it reads empty from here on.
  void MarkDestroyed();

 private:
  ObjectId id_;
};

}  // namespace engine
