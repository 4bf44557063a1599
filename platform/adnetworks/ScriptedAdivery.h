#pragma once
// Adivery for tests: records every call; placements load in the next frame unless listed as failing, and
// shows end as scripted. Events reach the handlers in the next frame.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/adnetworks/AdiverySdk.h"

namespace platform {

class AdCallbackQueue;

class ScriptedAdivery final : public AdiverySdk, public std::enable_shared_from_this<ScriptedAdivery> {
 public:
  // How a show of a rewarded placement ends.
  struct ShowEnd {
    bool error = false;
    bool isRewarded = true;
  };
  struct BannerMade {
    std::string placementId;
    AdiveryBannerSize size;
    AdiveryBannerPosition position;
  };

  static std::shared_ptr<ScriptedAdivery> Create();

  // Loading these placements ends in an error event instead.
  std::set<std::string> failingPlacements;
  std::deque<ShowEnd> showEnds;
  ShowEnd otherwise;

  std::vector<std::string> configuredWith;
  std::vector<std::string> rewardedPrepared;
  std::vector<std::string> interstitialsPrepared;
  std::vector<std::string> shows;
  std::vector<BannerMade> bannersMade;
  int bannerLoads = 0;
  int bannerShows = 0;
  int bannerHides = 0;

  // An error event of this placement, told in the next frame.
  void RaiseError(const std::string& placementId, const std::string& reason);
  // Marks a placement loaded (or not) at once.
  void SetLoaded(const std::string& placementId, bool loaded);
  size_t handlerCount() const { return errorHandlers_.size() + closedHandlers_.size(); }

  void Configure(const std::string& appId) override { configuredWith.push_back(appId); }
  void PrepareRewardedAd(const std::string& placementId) override;
  void PrepareInterstitialAd(const std::string& placementId) override;
  bool IsLoaded(const std::string& placementId) override { return loaded_.contains(placementId); }
  void Show(const std::string& placementId) override;
  int AddErrorHandler(ErrorHandler handler) override;
  int AddRewardedAdClosedHandler(RewardedClosedHandler handler) override;
  void RemoveHandler(int subscription) override;
  std::unique_ptr<AdiveryBanner> CreateBanner(const std::string& placementId, AdiveryBannerSize size,
                                              AdiveryBannerPosition position) override;

 private:
  ScriptedAdivery();
  void Prepare(const std::string& placementId);
  template <class F>
  void Later(F f);

  std::shared_ptr<AdCallbackQueue> queue_;
  std::set<std::string> loaded_;
  std::map<int, ErrorHandler> errorHandlers_;
  std::map<int, RewardedClosedHandler> closedHandlers_;
  int nextHandler_ = 1;
};

}  // namespace platform
