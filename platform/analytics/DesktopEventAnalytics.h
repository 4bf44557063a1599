#pragma once
// Named events on a desktop: each event is a JSON line in the event log. The dependency check completes on
// a worker thread, with Available unless told to fail.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/analytics/AnalyticsEventLog.h"
#include "platform/analytics/EventAnalytics.h"

namespace platform {

class DesktopEventAnalytics final : public EventAnalytics {
 public:
  explicit DesktopEventAnalytics(std::shared_ptr<AnalyticsEventLog> log, bool failDependencyCheck = false);
  // Waits for a check still completing.
  ~DesktopEventAnalytics() override;

  // A failing check reports UnavailableOther.
  void SetFailDependencyCheck(bool fail) { failDependencyCheck_ = fail; }

  void CheckAndFixDependencies(DependencyCompletion done) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  std::shared_ptr<AnalyticsEventLog> log_;
  std::atomic<bool> failDependencyCheck_;
  std::mutex workerMutex_;
  std::thread worker_;  // guarded by workerMutex_
};

}  // namespace platform
