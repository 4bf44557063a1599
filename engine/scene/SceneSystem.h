#pragma once
// Engine side of scenes: the build list, the loaded scene, the survivors, and pending loads.
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneData.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class Engine;

class SceneSystem {
 public:
  explicit SceneSystem(Engine& engine);

  void SetBuildList(std::vector<SceneDefinition> scenes) { buildList_ = std::move(scenes); }
  int buildCount() const { return static_cast<int>(buildList_.size()); }
  SceneData& active() { return *active_; }
  SceneData& survivors() { return survivors_; }
  SceneChangedEvent& activeSceneChanged() { return changed_; }
  static Scene ToScene(const SceneData& data) { return {data.handle, data.name, data.buildIndex}; }
  bool IsLoaded(int handle) const;
  const SceneData* Get(int handle) const;

  enum class Timing { NextFrame, Background };
  AsyncOperation RequestLoad(int buildIndex, Timing timing);
  AsyncOperation RequestLoad(std::string_view name, Timing timing);
  AsyncOperation RequestUnload(int buildIndex);
  AsyncOperation RequestUnload(std::string_view name);

  // Frame point: performs the requests that are due, in the order they were made.
  void PerformDue();
  // Shutdown: destroys every scene's objects, survivors last.
  void DestroyEverything();

 private:
  struct Request {
    bool unload;
    int buildIndex;
    int64_t readyFrame;
    AsyncOperation op;
  };
  std::optional<int> IndexOf(std::string_view name) const;
  void Load(int buildIndex);
  void Unload(int buildIndex);
  SceneData& NewScene(std::string name, int buildIndex);

  Engine& engine_;
  std::vector<SceneDefinition> buildList_;
  std::list<SceneData> loaded_;  // stable addresses; normally the one active scene
  SceneData* active_ = nullptr;
  SceneData survivors_;
  std::vector<Request> requests_;
  SceneChangedEvent changed_;
  int nextHandle_ = 1;
};

}  // namespace engine
