#pragma once
// Scene loading by build index or name. Loads replace the current scene; objects marked with
// DontDestroyOnLoad carry over. A load asked for in one frame takes effect at the start of the next frame
// (a background load one frame later still); a newer load request replaces one not yet performed.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

class Component;

class AsyncOperation {
 public:
  AsyncOperation() : state_(std::make_shared<State>()) {}
  bool isDone() const { return state_->done; }

 private:
  friend class SceneSystem;
  struct State {
    bool done = false;
  };
  std::shared_ptr<State> state_;
};

// activeSceneChanged(previous, next). Subscriptions made without an owner stay until removed, even when the
// subscriber's scene is gone; with an owner they end with it.
class SceneChangedEvent {
 public:
  using Listener = std::function<void(const Scene& previous, const Scene& next)>;
  int Add(Listener listener);
  int Add(const Component& owner, Listener listener);
  void Remove(int subscription);
  void Invoke(const Scene& previous, const Scene& next);
  size_t size() const { return listeners_.size(); }

 private:
  struct Entry {
    int id;
    ObjectId owner;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

class SceneManager {
 public:
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  static AsyncOperation LoadSceneAsync(int buildIndex);
  static AsyncOperation LoadSceneAsync(std::string_view name);
  static AsyncOperation UnloadSceneAsync(int buildIndex);
  static AsyncOperation UnloadSceneAsync(std::string_view name);

  static Scene GetActiveScene();
  static int sceneCountInBuildSettings();
  static SceneChangedEvent& activeSceneChanged();
};

}  // namespace engine
