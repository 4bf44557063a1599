#pragma once
// Test harness: an engine on a virtual clock with a fixed frame time, a temporary data folder that is
// removed afterwards, a fixed random seed and stepping helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"

namespace testing_support {

// A temporary folder that exists for the life of this object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct HarnessOptions {
  double frameSeconds = 1.0 / 60.0;
  uint64_t seed = 12345;
  std::vector<engine::SceneDefinition> buildList;
};

class EngineHarness {
 public:
  explicit EngineHarness(HarnessOptions options = {});
  // Uses an existing data folder (to restart an engine on the same files).
  EngineHarness(const std::filesystem::path& dataFolder, HarnessOptions options);

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& dataFolder() const { return engine_->dataFolder(); }

  void Step() { engine_->Step(); }
  void StepFrames(int frames);
  // Steps until at least `seconds` of game time have passed.
  void RunFor(double seconds);
  // Steps until pred holds (checked before each frame); false if it did not within `limitSeconds`.
  bool RunUntil(const std::function<bool()>& pred, double limitSeconds = 10.0);
  // For work that runs in real time on other threads (network, video decoding): steps, sleeping a
  // millisecond between frames, until pred holds; false if it did not within `realSeconds` of wall time.
  bool StepUntilRealTime(const std::function<bool()>& pred, double realSeconds = 10.0);
  // Pointer helpers: the screen position of an object (centre of its UI rectangle, else of its 2D collider
  // seen through the main camera), and a press, release or tap there, each settling in the next frame.
  static engine::Vector2 ScreenPointOf(engine::GameObject& object);
  void Press(engine::GameObject& object);
  void Release(engine::GameObject& object);
  void Tap(engine::GameObject& object);

  // Shuts the engine down in order (as the app does when it quits).
  void Shutdown() { engine_.reset(); }

 private:
  std::unique_ptr<TempFolder> ownedFolder_;
  std::unique_ptr<engine::Engine> engine_;
};

// gtest fixture with a harness per test.
class EngineTest : public ::testing::Test {
 protected:
  EngineHarness& harness() { return *harness_; }
  void StepFrames(int frames) { harness_->StepFrames(frames); }
  void Step() { harness_->Step(); }
  void RunFor(double seconds) { harness_->RunFor(seconds); }
  bool RunUntil(const std::function<bool()>& pred, double limitSeconds = 10.0) {
    return harness_->RunUntil(pred, limitSeconds);
  }
  bool StepUntilRealTime(const std::function<bool()>& pred, double realSeconds = 10.0) {
    return harness_->StepUntilRealTime(pred, realSeconds);
  }
  void Press(engine::GameObject& object) { harness_->Press(object); }
  void Release(engine::GameObject& object) { harness_->Release(object); }
  void Tap(engine::GameObject& object) { harness_->Tap(object); }
  // Replaces the harness, e.g. to set a build list.
  void Restart(HarnessOptions options) {
    harness_.reset();
    harness_ = std::make_unique<EngineHarness>(std::move(options));
  }

 private:
  std::unique_ptr<EngineHarness> harness_ = std::make_unique<EngineHarness>();
};

}  // namespace testing_support
