#pragma once
// Looking objects up by their paths below a root (Transform::Find's paths), for components that wire their
// fields from the scene at start. A path that finds nothing is a scene fault worth one warning line.
#include <initializer_list>
#include <string_view>

#include "engine/object/Ref.h"

namespace engine {

class GameObject;
class Transform;

// One path and the field that receives its object.
struct PathField {
  std::string_view path;
  Ref<GameObject>& field;
  // Leaves a field the scene file set already as it is.
  bool keepSet = false;
};

// The object at `path` below `root`, or null after the warning "<who>: no object at "<path>"".
GameObject* LookUpPath(const Transform& root, std::string_view path, std::string_view who);

// Sets each field, in order, to the object at its path below `root` (null, with the warning, when none).
void LookUpPaths(const Transform& root, std::string_view who, std::initializer_list<PathField> fields);

}  // namespace engine
