#pragma once
// Named events on a desktop: each event is a JSON line in the event log. The dependency check is worked out
// on a worker thread (Available unless told to fail); its answer is handed to the main thread.
#include <atomic>
#include <functional>
#include <memory>

#include "platform/analytics/AnalyticsEventLog.h"
#include "platform/analytics/EventAnalytics.h"

namespace platform {

class DesktopEventAnalytics final : public EventAnalytics {
 public:
  // Works out the check's result on the worker thread; it is copied there and destroyed there.
  using Probe = std::function<DependencyStatus()>;

  explicit DesktopEventAnalytics(std::shared_ptr<AnalyticsEventLog> log, bool failDependencyCheck = false);
  // Never waits: a worker still running owns everything it touches, and its answer is still delivered.
  ~DesktopEventAnalytics() override = default;

  // A failing check reports UnavailableOther.
  void SetFailDependencyCheck(bool fail) { failDependencyCheck_ = fail; }
  // Replaces the check worked out on the worker (a slow or throwing one, for tests); nullptr restores it.
  void SetProbe(Probe probe) { probe_ = std::move(probe); }

  void CheckAndFixDependencies(DependencyCompletion done) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  std::shared_ptr<AnalyticsEventLog> log_;
  std::atomic<bool> failDependencyCheck_;
  Probe probe_;  // main thread only
};

}  // namespace platform
