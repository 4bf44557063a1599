#pragma once
// A progression and ad-event service for tests: records every call in order.
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/ProgressionAnalytics.h"

namespace platform {

class RecordingProgressionAnalytics final : public ProgressionAnalytics {
 public:
  struct Progression {
    ProgressionStatus status;
    std::string progression;
    int initializeCountBefore = 0;  // Initialize calls made before this event
  };
  struct Ad {
    AdAction action;
    AdType type;
    std::string sdkName;
    std::string placement;
  };

  void Initialize() override { ++initializeCount; }
  void ProgressionEvent(ProgressionStatus status, std::string_view progression) override {
    progressions.push_back({status, std::string(progression), initializeCount});
  }
  void AdEvent(AdAction action, AdType type, std::string_view sdkName, std::string_view placement) override {
    ads.push_back({action, type, std::string(sdkName), std::string(placement)});
  }

  int initializeCount = 0;
  std::vector<Progression> progressions;
  std::vector<Ad> ads;
};

}  // namespace platform
