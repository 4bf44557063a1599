#pragma once
// The calls of the Adivery video-ad network that the app makes, and the events it reacts to. Events reach
// their handlers on the main thread in a later frame than the call that caused them.
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class AdiveryBannerSize { Banner };  // the standard 320 x 50
enum class AdiveryBannerPosition { Top, Bottom };

struct AdiveryError {
  std::string placementId;
  std::string reason;
};

struct AdiveryReward {
  std::string placementId;
  bool isRewarded = false;
};

class AdiverySdk;

// Loading failures of a banner come as error events of its placement.
class AdiveryBanner {
 public:
  virtual ~AdiveryBanner() = default;
  virtual void LoadAd() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class AdiverySdk {
 public:
  using ErrorHandler = std::function<void(AdiverySdk& caller, const AdiveryError& error)>;
  using RewardedClosedHandler = std::function<void(AdiverySdk& caller, const AdiveryReward& reward)>;

  virtual ~AdiverySdk() = default;
  virtual void Configure(const std::string& appId) = 0;
  // Loading that fails ends in an error event of the placement.
  virtual void PrepareRewardedAd(const std::string& placementId) = 0;
  virtual void PrepareInterstitialAd(const std::string& placementId) = 0;
  virtual bool IsLoaded(const std::string& placementId) = 0;
  // A rewarded ad ends in a rewarded-closed event; one that cannot be shown in an error event.
  virtual void Show(const std::string& placementId) = 0;
  // Every event goes to every handler subscribed when it is told; the id removes the subscription.
  virtual int AddErrorHandler(ErrorHandler handler) = 0;
  virtual int AddRewardedAdClosedHandler(RewardedClosedHandler handler) = 0;
  virtual void RemoveHandler(int subscription) = 0;
  virtual std::unique_ptr<AdiveryBanner> CreateBanner(const std::string& placementId, AdiveryBannerSize size,
                                                      AdiveryBannerPosition position) = 0;
};

}  // namespace platform
