/*
 * Brings the named-event service up and lets events through only once it has answered. Awake
 * settles which copy `instance` holds, then Start reloads the launch count and starts the
 * CheckDependency routine. That routine's completion sets either `initialized`, which opens the
 * gate in the Send methods, or `initializedError`. It may run on another thread, so it reaches the
 * component through a shared CompletionTarget, under the same mutex that OnDestroy takes. On
 * success the installation mark is posted to the main thread.
 */
#include "shell/AnalyticsManager.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/Services.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

engine::AppStatic<engine::Ref<AnalyticsManager>> AnalyticsManager::instance;
engine::AppStatic<int32_t> AnalyticsManager::gameLaunchCount{0};

namespace {
constexpr const char* kGameLaunchCountKey = "GameLaunchCount";
constexpr const char* kMarketNameKey = "_marketName";
constexpr const char* kMarketName = "FromMyket";
}  // namespace

// Owned jointly by the component and the pending completion, so the mutex still exists when an
// answer arrives after the component is destroyed.
struct AnalyticsManager::CompletionTarget {
  std::mutex mutex;
  AnalyticsManager* owner = nullptr;     // guarded by mutex; cleared when the facade goes
  engine::Ref<AnalyticsManager> handle;  // for the main thread only
};

void AnalyticsManager::SetGameLaunchCount(int32_t value) {
  gameLaunchCount = value;
  engine::Prefs::SetInt(kGameLaunchCountKey, value);
  engine::Prefs::Save();
}

void AnalyticsManager::Awake() {
  AnalyticsManager* current = instance.get().get();
  if (current && current != this) {
    // A later scene's copy: only this component goes, the rest of its object stays.
    engine::DestroyImmediate(this);
    // Returning here keeps `instance` on the earlier facade.
    return;
  }
  instance = engine::Ref<AnalyticsManager>(this);
  engine::DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::Start() {
  // Writes the value it has just read straight back, so on a first run the default 0 becomes a
  // stored entry.
  SetGameLaunchCount(engine::Prefs::GetInt(kGameLaunchCountKey, 0));
  initialized = false;
  StartRoutine(CheckDependency());
}

void AnalyticsManager::OnDestroy() {
  // The target is made only after CheckDependency's delay; a component destroyed before that has
  // nothing to detach.
  if (!target_) return;
  std::lock_guard lock(target_->mutex);  // waits for a completion that is running right now
  target_->owner = nullptr;
}

engine::Routine AnalyticsManager::CheckDependency() {
  co_await engine::Seconds{0.1f};
  // A second run of this routine reuses the target, so one OnDestroy detaches every completion
  // handed out.
  if (!target_) {
    target_ = std::make_shared<CompletionTarget>();
    target_->owner = this;
    target_->handle = engine::Ref<AnalyticsManager>(this);
  }
  const std::shared_ptr<platform::EventAnalytics> service = platform::Services::eventAnalyticsShared();
  // Weak: the service keeps the completion, and a strong handle in it would keep both alive for ever.
  std::weak_ptr<platform::EventAnalytics> asked = service;
  // Captures the target and not `this`, since the answer may come after the component is gone.
  service->CheckAndFixDependencies([target = target_, asked](platform::DependencyStatus status) {
    OnDependenciesChecked(target, asked, status);
  });
}

void AnalyticsManager::OnDependenciesChecked(const std::shared_ptr<CompletionTarget>& target,
                                             const std::weak_ptr<platform::EventAnalytics>& asked,
                                             platform::DependencyStatus status) {
  std::shared_ptr<platform::EventAnalytics> service;
  {
    std::lock_guard lock(target->mutex);
    // The pointer stays usable while the lock is held, because OnDestroy needs the same mutex to
    // clear it.
    AnalyticsManager* self = target->owner;
    if (!self) return;  // the facade is gone; nothing is left to report to
    if (status != platform::DependencyStatus::Available) {
      self->initializedError = true;
    } else {
      service = asked.lock();
      // Stored before `initialized` is set, so a thread that sees the flag also sees this store.
      // The pointer is null if the service has gone meanwhile.
      self->app = service;
      self->initialized = true;
    }
  }
  // Outside the lock: the service and the log are outside code that may call back in.
  if (status != platform::DependencyStatus::Available) {
    engine::Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                            std::string(platform::DependencyStatusText(status)));
    return;
  }
  if (service) service->LogEvent("AppStart");
  else engine::Debug::LogWarning("Analytics: the service that answered is gone; AppStart is not sent");
  // The store belongs to the main thread.
  engine::MainThread::Post([handle = target->handle] {
    // Resolved when the posted task runs, as the facade may have been destroyed since the post.
    if (AnalyticsManager* facade = handle.get()) facade->MarkInstallation();
  });
}

// A non-empty stored market name means the event was already sent. The first successful run sends
// it and saves the name; later runs find the name and return at the first line.
void AnalyticsManager::MarkInstallation() {
  if (!engine::Prefs::GetString(kMarketNameKey).empty()) return;
  SendEvent(kMarketName);
  engine::Prefs::SetString(kMarketNameKey, kMarketName);
  engine::Prefs::Save();
}

// Uses the service registered at the time of the call, not the one kept in `app`. Events held back
// by the gate are not queued.
void AnalyticsManager::SendEvent(const std::string& name) {
  if (!initialized) return;
  platform::Services::eventAnalytics().LogEvent(name);
}

void AnalyticsManager::SendEvent(const std::string& name, const std::string& parameter, int32_t value) {
  if (!initialized) return;
  platform::Services::eventAnalytics().LogEvent(name, {{parameter, value}});
}

void AnalyticsManager::SendEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  if (!initialized) return;
  platform::Services::eventAnalytics().LogEvent(name, {{parameter, value}});
}

void AnalyticsManager::SendEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) {
  if (!initialized) return;
  platform::Services::eventAnalytics().LogEvent(name, parameters);
}

void AnalyticsManager::SendSceneName(const std::string& name) {
  if (!initialized) return;
  platform::Services::eventAnalytics().LogEvent(
      platform::EventAnalytics::kEventScreenView,
      {{std::string(platform::EventAnalytics::kParameterScreenName), SceneName(name)}});
}

// Matches the exact, case-sensitive name: "Room" is reported as "HollinRoom", while "room" comes
// back unchanged.
std::string AnalyticsManager::SceneName(const std::string& sceneName) {
  static const std::map<std::string, std::string, std::less<>> kReported = {
      {"Splash", "FirstScene"}, {"Room", "HollinRoom"},       {"Map", "HollinMap"},
      {"Home", "HollinHome"},   {"GameSplash", "HollinSplash"}, {"MainScene", "MainMenu"},
  };
  const auto it = kReported.find(sceneName);
  return it == kReported.end() ? sceneName : it->second;
}

void RegisterAnalyticsManager(engine::scenefile::Registry& r) {
  using Send = void (AnalyticsManager::*)(const std::string&);
  // SendEvent is overloaded, so the cast picks the form that takes just a name; the forms with
  // parameters are not bound for scene data.
  r.Register<AnalyticsManager>("AnalyticsManager")
      .Method("SendEvent", static_cast<Send>(&AnalyticsManager::SendEvent))
      .Method("SendSceneName", &AnalyticsManager::SendSceneName);
}

}  // namespace shell
