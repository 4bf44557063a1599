#pragma once
// Engine-side record of a loaded scene.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class SceneData {
 public:
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  std::vector<GameObject*> roots;  // in creation order
};

}  // namespace engine
