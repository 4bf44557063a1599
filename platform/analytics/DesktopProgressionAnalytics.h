#pragma once
// Progression and ad events on a desktop: each call is a JSON line in the event log.
#include <memory>

#include "platform/analytics/AnalyticsEventLog.h"
#include "platform/analytics/ProgressionAnalytics.h"

namespace platform {

class DesktopProgressionAnalytics final : public ProgressionAnalytics {
 public:
  explicit DesktopProgressionAnalytics(std::shared_ptr<AnalyticsEventLog> log);

  void Initialize() override;
  void ProgressionEvent(ProgressionStatus status, std::string_view progression) override;
  void AdEvent(AdAction action, AdType type, std::string_view sdkName, std::string_view placement) override;

 private:
  std::shared_ptr<AnalyticsEventLog> log_;
  bool initialized_ = false;
};

}  // namespace platform
