#pragma once
// What the scene-file tests share: a registry of every component the app has, the repository's assets
// folder as the resources root, a folder of scene files written by the test, and opening a scene and tapping
// its objects as a test does.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "ads/Registrations.h"
#include "app/SubsystemLinks.h"
#include "cartoons/Registrations.h"
#include "engine/media/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"
#include "hub/Registrations.h"
#include "shell/Registrations.h"
#include "story/Registrations.h"
#include "tests/support/EngineTest.h"

namespace scenes_test {

inline std::shared_ptr<const engine::scenefile::Registry> AppRegistry() {
  auto r = std::make_shared<engine::scenefile::Registry>();
  engine::RegisterEngineComponents(*r);
  shell::RegisterShellComponents(*r);
  RegisterHubComponents(*r);
  RegisterStoryComponents(*r);
  RegisterCartoonsComponents(*r);
  RegisterAdsComponents(*r);
  return r;
}

inline std::filesystem::path AssetsFolder() { return STORYBOOK_ASSETS; }

// An engine on the virtual clock whose build list is the shipped scene files, on its own data folder or on
// the one given (a later run of the app on the same folder); none (and a test failure) when they cannot be loaded.
inline std::unique_ptr<testing_support::EngineHarness> ShippedScenesHarness(
    const std::optional<std::filesystem::path>& dataFolder = std::nullopt) {
  auto list = engine::scenefile::LoadBuildList(AssetsFolder() / "scenes", AppRegistry());
  if (!list.ok()) {
    ADD_FAILURE() << "the shipped scene files do not load";
    return nullptr;
  }
  testing_support::HarnessOptions options;
  options.buildList = std::move(list.scenes);
  auto harness = dataFolder ? std::make_unique<testing_support::EngineHarness>(*dataFolder, std::move(options))
                            : std::make_unique<testing_support::EngineHarness>(std::move(options));
  LinkSubsystems();  // as the player does once the engine has started
  return harness;
}

// Points the resources root at a folder for the life of the object.
class ResourcesRoot {
 public:
  explicit ResourcesRoot(const std::filesystem::path& root) : previous_(engine::Resources::root()) {
    engine::Resources::SetRoot(root);
  }
  ~ResourcesRoot() { engine::Resources::SetRoot(previous_); }
  ResourcesRoot(const ResourcesRoot&) = delete;
  ResourcesRoot& operator=(const ResourcesRoot&) = delete;

 private:
  std::filesystem::path previous_;
};

// The object at a path of the running scene; without one, a test failure and an exception that ends the test.
inline engine::GameObject& ObjectAt(const std::string& path) {
  engine::GameObject* go = engine::GameObject::Find(path);
  EXPECT_NE(go, nullptr) << path;
  if (!go) throw std::runtime_error("no " + path);
  return *go;
}

// Loads a scene and lets it start for `frames` frames; the test fails unless it is then the active scene.
inline void OpenScene(testing_support::EngineHarness& harness, const std::string& scene, int frames = 2) {
  engine::SceneManager::LoadScene(scene);
  harness.StepFrames(frames);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
}

// Taps the object at a path and lets the tap land.
inline void TapAt(testing_support::EngineHarness& harness, const std::string& path) {
  harness.Tap(ObjectAt(path));
  harness.StepFrames(2);
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace scenes_test
