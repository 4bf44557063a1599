#pragma once
// The app's one gateway to the named-event analytics service. It starts the service, remembers whether it
// is ready, and drops every event sent before it is ready or after its dependency check failed. The first
// facade created stays for the whole run; a copy that comes with a later scene removes its own component.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "platform/analytics/EventAnalytics.h"

namespace shell {

class AnalyticsManager : public engine::Component {
 public:
  static engine::AppStatic<engine::Ref<AnalyticsManager>> instance;
  // The launch count as stored; nothing here increases it.
  static engine::AppStatic<int32_t> gameLaunchCount;

  static int32_t GameLaunchCount() { return gameLaunchCount; }
  // Stores the count, writes it to "GameLaunchCount" and saves the store.
  static void SetGameLaunchCount(int32_t value);

  // The flags and `app` are written once by the dependency check's completion, which may run on a worker
  // thread; the main thread polls them. `app` shares ownership of the service that answered, so it stays
  // valid after the service is replaced.
  std::atomic<std::shared_ptr<platform::EventAnalytics>> app;
  std::atomic<bool> initialized{false};
  std::atomic<bool> initializedError{false};

  void SendEvent(const std::string& name);
  // The three forms with parameters are for events that carry values; no event of this app does yet.
  void SendEvent(const std::string& name, const std::string& parameter, int32_t value);
  void SendEvent(const std::string& name, const std::string& parameter, const std::string& value);
  void SendEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters);
  // The screen-view event with the mapped name.
  void SendSceneName(const std::string& name);
  // How a scene name is reported; names without an entry are reported as they are.
  static std::string SceneName(const std::string& sceneName);

  engine::Routine CheckDependency();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Lets the completion, on whatever thread, reach this facade only while it exists.
  struct CompletionTarget;
  static void OnDependenciesChecked(const std::shared_ptr<CompletionTarget>& target,
                                    const std::weak_ptr<platform::EventAnalytics>& asked,
                                    platform::DependencyStatus status);
  void MarkInstallation();

  std::shared_ptr<CompletionTarget> target_;
};

}  // namespace shell
