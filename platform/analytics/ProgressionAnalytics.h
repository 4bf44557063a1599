#pragma once
// The progression and ad-event analytics service.
#include <string>
#include <string_view>

namespace platform {

enum class ProgressionStatus { Undefined, Start, Complete, Fail };
enum class AdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

std::string_view ProgressionStatusText(ProgressionStatus status);
std::string_view AdActionText(AdAction action);
std::string_view AdTypeText(AdType type);

class ProgressionAnalytics {
 public:
  virtual ~ProgressionAnalytics() = default;
  // May be called any number of times; later calls change nothing.
  virtual void Initialize() = 0;
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
  virtual void AdEvent(AdAction action, AdType type, std::string_view sdkName, std::string_view placement) = 0;
};

}  // namespace platform
