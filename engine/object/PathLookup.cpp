/*
 * Resolves scene paths to objects one by one, in list order, writing each result straight into the
 * caller's field through the reference in its PathField.
 */
#include "engine/object/PathLookup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

GameObject* LookUpPath(const Transform& root, std::string_view path, std::string_view who) {
  Transform* found = root.Find(path);
  if (!found) Debug::LogWarning(std::string(who) + ": no object at \"" + std::string(path) + "\"");
  return found ? found->gameObject() : nullptr;
}

void LookUpPaths(const Transform& root, std::string_view who, std::initializer_list<PathField> fields) {
  // keepSet protects only a field whose object is still alive; one whose object was destroyed
  // reads empty and is looked up again.
  for (const PathField& f : fields)
    if (!f.keepSet || !f.field) f.field = LookUpPath(root, f.path, who);
}

}  // namespace engine
