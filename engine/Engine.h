#pragma once
// The engine: owns the objects, scenes, routines, timers, tweens, clocks, store and random source of one
// app run. One Engine exists at a time; the static facades (SceneManager, Time, Prefs, Random, ...) reach it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class BackgroundJobs;
class Clock;
class InputSystem;
class MainThreadQueue;
class PrefsStore;
class RandomSource;
class RoutineScheduler;
class SceneSystem;
class TimerSystem;
class TweenSystem;
class World;
struct ScreenState;
struct TimeState;

struct EngineOptions {
  enum class ClockKind { Real, Virtual };
  ClockKind clock = ClockKind::Real;
  double frameSeconds = 1.0 / 60.0;  // frame time of the virtual clock
  std::filesystem::path dataFolder;  // the persistent data folder; created when missing
  std::optional<uint64_t> seed;      // random seed; from the system when absent
  // Where the wall clock (dates) starts; the system clock when absent. See time/WallClock.h.
  std::optional<std::chrono::system_clock::time_point> wallClockStart;
  std::vector<SceneDefinition> buildList;
};

// Points of the frame where services outside the core (input, network, rendering) plug in.
enum class FrameHook { Input, Network, Render };

class Engine {
 public:
  explicit Engine(EngineOptions options);
  // Orderly shutdown: drops background work not yet delivered (waiting for work that is running), destroys
  // every object (OnDisable, OnDestroy) and saves prefs changed since the last frame (those changed in a
  // frame are saved at its end).
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // Runs one frame; the order of its steps is written down in Engine.cpp.
  void Step();

  int AddFrameHook(FrameHook point, std::function<void()> fn);
  void RemoveFrameHook(int id);

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  const std::filesystem::path& dataFolder() const { return options_.dataFolder; }
  const std::optional<std::chrono::system_clock::time_point>& wallClockStart() const {
    return options_.wallClockStart;
  }
  void SetTimeScale(float scale);
  float timeScale() const { return pendingTimeScale_; }

  World& world() { return *world_; }
  SceneSystem& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return *routines_; }
  TimerSystem& timers() { return *timers_; }
  TweenSystem& tweens() { return *tweens_; }
  PrefsStore& prefs() { return *prefs_; }
  RandomSource& random() { return *random_; }
  const TimeState& time() const { return *time_; }
  Clock& clock() { return *clock_; }
  InputSystem& input() { return *input_; }
  ScreenState& screen() { return *screen_; }
  BackgroundJobs& jobs() { return *jobs_; }

 private:
  void RunHooks(FrameHook point);

  EngineOptions options_;
  std::unique_ptr<TimeState> time_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<ScreenState> screen_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<RandomSource> random_;
  std::unique_ptr<PrefsStore> prefs_;
  std::shared_ptr<MainThreadQueue> mainThread_;
  std::unique_ptr<BackgroundJobs> jobs_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TimerSystem> timers_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<SceneSystem> scenes_;
  std::unique_ptr<World> world_;
  struct Hook {
    int id;
    FrameHook point;
    std::shared_ptr<std::function<void()>> fn;  // shared, so a frame's snapshot of the hooks copies no closure
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  float pendingTimeScale_ = 1.0f;
  bool quitRequested_ = false;
};

}  // namespace engine
