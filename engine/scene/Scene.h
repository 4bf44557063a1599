#pragma once
// A scene as seen by the app: a value that keeps its name and build index even after it was unloaded.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
  int handle = 0;  // 0: no scene
  std::string name;
  int buildIndex = -1;

  bool IsValid() const { return handle != 0; }
  bool isLoaded() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

// One entry of the build list: the scene's name and the code that creates its objects.
struct SceneDefinition {
  std::string name;
  std::function<void()> build;
};

}  // namespace engine
