#include "engine/Engine.h"

#include <boost/container/small_vector.hpp>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/core/AppStatic.h"
#include "engine/core/BackgroundJobs.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/object/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/Clock.h"
#include "engine/time/TimeState.h"
#include "engine/timer/TimerSystem.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
// Background work is a few large jobs (a catalogue read, say), not a stream of small ones.
constexpr unsigned kBackgroundWorkers = 2;

std::unique_ptr<Clock> MakeClock(const EngineOptions& o) {
  if (o.clock == EngineOptions::ClockKind::Virtual)
    return std::make_unique<VirtualClock>(static_cast<int64_t>(o.frameSeconds * 1e9 + 0.5));
  return std::make_unique<RealClock>();
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  if (g_current) {
    std::fputs("engine: a second Engine was created while one is running\n", stderr);
    std::abort();
  }
  g_current = this;
  AppStaticBase::ResetAll();  // class-wide values start fresh with every run

  if (options_.dataFolder.empty()) options_.dataFolder = "data";
  std::error_code ec;
  std::filesystem::create_directories(options_.dataFolder, ec);
  if (ec) Debug::LogError("Cannot create the data folder " + options_.dataFolder.string() + ": " + ec.message());

  time_ = std::make_unique<TimeState>();
  clock_ = MakeClock(options_);
  screen_ = std::make_unique<ScreenState>();
  input_ = std::make_unique<InputSystem>();
  random_ = std::make_unique<RandomSource>(options_.seed ? *options_.seed : std::random_device{}());
  prefs_ = std::make_unique<PrefsStore>(options_.dataFolder / "prefs.json");
  prefs_->Load();
  mainThread_ = std::make_shared<MainThreadQueue>();
  MainThread::SetCurrent(mainThread_);
  jobs_ = std::make_unique<BackgroundJobs>(options_.clock == EngineOptions::ClockKind::Virtual, kBackgroundWorkers);
  routines_ = std::make_unique<RoutineScheduler>(*time_);
  timers_ = std::make_unique<TimerSystem>(*time_);
  tweens_ = std::make_unique<TweenSystem>(*time_);
  scenes_ = std::make_unique<SceneSystem>(*this);
  world_ = std::make_unique<World>(*this);
  scenes_->SetBuildList(std::move(options_.buildList));
}

Engine::~Engine() {
  MainThread::SetCurrent(nullptr);
  mainThread_->Close();
  jobs_->Shutdown();  // kept until the end: routines ended below cancel their jobs with it
  scenes_->DestroyEverything();
  world_->CollectIfSafe();
  prefs_->Save();
  hooks_.clear();
  world_.reset();
  scenes_.reset();
  tweens_.reset();
  timers_.reset();
  routines_.reset();
  jobs_.reset();
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) {
    std::fputs("engine: used with no Engine running\n", stderr);
    std::abort();
  }
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::SetTimeScale(float scale) { pendingTimeScale_ = scale > 0 ? scale : 0.0f; }

int Engine::AddFrameHook(FrameHook point, std::function<void()> fn) {
  hooks_.push_back({nextHookId_, point, std::make_shared<std::function<void()>>(std::move(fn))});
  return nextHookId_++;
}

void Engine::RemoveFrameHook(int id) {
  std::erase_if(hooks_, [&](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FrameHook point) {
  // A hook may add or remove hooks: this frame runs the ones there were when the point began. Kept off the
  // heap for the few hooks an app has.
  boost::container::small_vector<std::shared_ptr<std::function<void()>>, 8> snapshot;
  for (const auto& h : hooks_)
    if (h.point == point) snapshot.push_back(h.fn);
  for (const auto& fn : snapshot) {
    World::HookScope scope(*world_);
    RunGuarded("a frame hook", *fn);
  }
}

// Background work (core/BackgroundWork.h) runs on worker threads; only its completion touches the frame. A
// job's completion runs once, at step 4 of a later frame than the one that started it, never inside the call
// that started it, and not at all when it was cancelled, its owner object is gone, or the engine shut down
// first. With the virtual clock (tests, the player's fixed frame time) step 4 first waits for every job
// started in an earlier frame, so each completes exactly in the frame after it was started and a run repeats
// frame for frame; with the real clock a job completes in the first frame that finds it done. Completions
// run in the order their jobs were started. Shutdown waits for running work and drops the rest.
//
// One frame, in this order. Every timing rule of the app ("one frame later", "after 0.7 s") is stated
// against it, so change it only with the tests that pin it down.
//
//  1. Time advances. deltaTime and time hold for the whole frame; a time scale set during the last
//     frame applies from here.
//  2. Scene loads and unloads asked for earlier take effect: the old scene's objects are destroyed, the
//     new one is built and gets Awake/OnEnable, then activeSceneChanged(previous, next).
//  3. Input: queued pointer and key events settle into this frame's state (one press or release per frame),
//     then the pointer hooks run (press, release, click).
//  4. Network completions, work posted from other threads, then finished background work: the routines
//     waiting on them resume in this frame.
//  5. Start for every component that is enabled and has not started, before its first Update.
//  6. Update.
//  7. Routines waiting for the next frame, for seconds (game or real), or for a condition; then due
//     timers. A wait never ends in the frame it began.
//  8. Tweens advance; completed ones land on their end values and run their completion.
//  9. LateUpdate.
// 10. Rendering.
// 11. Routines waiting for the end of the frame.
// 12. Objects marked with Destroy are destroyed; the memory of everything destroyed is freed.
// 13. Prefs: if any value changed since the last save (in this frame, or between frames), the store is
//     written once, atomically and flushed to disk, before Step returns. However many writes a frame makes,
//     that is one file write; a value set in a frame is on disk when the frame ends, so a crash or a kill
//     after it loses nothing. (A failed save is retried after a pause; see PrefsStore::SaveIfChanged.)
void Engine::Step() {
  const int64_t realNs = clock_->NextFrameNs();
  time_->timeScale = pendingTimeScale_;
  time_->frameCount += 1;
  time_->unscaledDeltaNs = realNs;
  time_->unscaledTimeNs += realNs;
  time_->deltaNs = static_cast<int64_t>(static_cast<double>(realNs) * time_->timeScale + 0.5);
  time_->timeNs += time_->deltaNs;

  scenes_->PerformDue();
  input_->Update();
  RunHooks(FrameHook::Input);
  RunHooks(FrameHook::Network);
  {
    World::HookScope scope(*world_);
    mainThread_->Drain();
    jobs_->Deliver(time_->frameCount);
  }
  world_->RunStarts();
  world_->RunUpdates();
  {
    World::HookScope scope(*world_);
    routines_->ResumeFrameWaits();
    timers_->RunDue();
  }
  {
    World::HookScope scope(*world_);
    tweens_->Step();
  }
  world_->RunLateUpdates();
  RunHooks(FrameHook::Render);
  {
    World::HookScope scope(*world_);
    routines_->ResumeEndOfFrame();
  }
  world_->DestroyPending();
  prefs_->SaveIfChanged(time_->unscaledTimeNs);
}

}  // namespace engine
