/*
 * Builds an engine on a virtual clock over a data folder and drives it frame by frame for tests.
 * The stepping helpers differ in what bounds them: a frame count, scaled game time, unscaled time
 * or wall time. The pointer helpers turn an object into a screen point, hand the input system an
 * event there and then step so that a frame can process it.
 */
#include "tests/support/EngineTest.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "storybook-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the writable buffer, and pattern holds
  // the real folder name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, which in a destructor would
  // end the test process.
  std::filesystem::remove_all(path_, ec);
}

namespace {
// Takes the options by non-const reference because the build list is moved out of them.
engine::EngineOptions MakeOptions(const std::filesystem::path& folder, HarnessOptions& o) {
  engine::EngineOptions e;
  e.clock = engine::EngineOptions::ClockKind::Virtual;
  e.frameSeconds = o.frameSeconds;
  e.dataFolder = folder;
  e.seed = o.seed;
  e.buildList = std::move(o.buildList);
  return e;
}
}  // namespace

// ownedFolder_ is declared before engine_, so the folder exists before the engine starts and is
// removed only after the engine is destroyed.
EngineHarness::EngineHarness(HarnessOptions options) : ownedFolder_(std::make_unique<TempFolder>()) {
  engine_ = std::make_unique<engine::Engine>(MakeOptions(ownedFolder_->path(), options));
}

// ownedFolder_ stays null here, so the folder outlives the harness and the caller must clean it
// up.
EngineHarness::EngineHarness(const std::filesystem::path& dataFolder, HarnessOptions options) {
  engine_ = std::make_unique<engine::Engine>(MakeOptions(dataFolder, options));
}

void EngineHarness::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step();
}

void EngineHarness::RunFor(double seconds) {
  // The small margin absorbs rounding in the summed frame times: 0.2 s at 1/60 s takes 12 frames,
  // not a 13th when the sum falls just short. The loop needs a time scale above zero to finish.
  const double end = engine::Time::time() + seconds - 1e-9;
  while (engine::Time::time() < end) engine_->Step();
}

bool EngineHarness::RunUntil(const std::function<bool()>& pred, double limitSeconds) {
  // Unscaled time keeps the limit working while the game clock is paused.
  const double end = engine::Time::unscaledTime() + limitSeconds;
  while (!pred()) {
    // Tested after pred, so a condition met by the last step still counts as success, and a limit
    // of zero still checks pred once.
    if (engine::Time::unscaledTime() >= end) return false;
    engine_->Step();
  }
  return true;
}

bool EngineHarness::StepUntilRealTime(const std::function<bool()>& pred, double realSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Each pass also advances virtual time by a whole frame, so with 1/60 s frames game time can
    // run well ahead of wall time.
    engine_->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

engine::Vector2 EngineHarness::ScreenPointOf(engine::GameObject& object) {
  // A RectTransform without a canvas falls through to the camera path.
  if (auto* rt = object.GetComponent<engine::RectTransform>(); rt && rt->canvas())
    return rt->GetScreenRect().center();
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) throw std::logic_error("no main camera to find '" + object.name() + "' on screen");
  engine::Vector3 world = object.transform().position();
  // The collider offset is in local space, so TransformPoint applies the object's rotation and
  // scale to it as well as its position.
  if (auto* c = object.GetComponent<engine::Collider2D>()) world = object.transform().TransformPoint({c->offset.x, c->offset.y, 0});
  const engine::Vector3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// Leaves the pointer down, so a hold lasts until Release, which looks up the object's position
// afresh.
void EngineHarness::Press(engine::GameObject& object) {
  engine_->input().PointerDown(ScreenPointOf(object));
  engine_->Step();
}

void EngineHarness::Release(engine::GameObject& object) {
  engine_->input().PointerUp(ScreenPointOf(object));
  engine_->Step();
}

void EngineHarness::Tap(engine::GameObject& object) {
  // Computed once, so down and up land on the same point; both are sent before the first step.
  const engine::Vector2 p = ScreenPointOf(object);
  engine_->input().PointerDown(p);
  engine_->input().PointerUp(p);
  engine_->Step();
  engine_->Step();
}

}  // namespace testing_support
