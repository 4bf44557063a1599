#pragma once
// Adivery as simulated on a desktop: placements load after the settings' delay with the settings' answer
// (a failure is an error event of the placement); shown ads go on the stage, and a placement loads its
// next ad by itself once one has closed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnetworks/AdiverySdk.h"
#include "platform/adnetworks/SimulatedAdSettings.h"

namespace platform {

class AdCallbackQueue;
class SimulatedAdStage;

class SimulatedAdivery final : public AdiverySdk, public std::enable_shared_from_this<SimulatedAdivery> {
 public:
  SimulatedAdivery(std::shared_ptr<const SimulatedAdSettings> settings, std::shared_ptr<SimulatedAdStage> stage,
                   std::shared_ptr<AdCallbackQueue> queue);

  void Configure(const std::string& appId) override;
  void PrepareRewardedAd(const std::string& placementId) override;
  void PrepareInterstitialAd(const std::string& placementId) override;
  bool IsLoaded(const std::string& placementId) override;
  void Show(const std::string& placementId) override;
  int AddErrorHandler(ErrorHandler handler) override;
  int AddRewardedAdClosedHandler(RewardedClosedHandler handler) override;
  void RemoveHandler(int subscription) override;
  std::unique_ptr<AdiveryBanner> CreateBanner(const std::string& placementId, AdiveryBannerSize size,
                                              AdiveryBannerPosition position) override;

  // For the banners: an error event of their placement, in a later frame.
  void PostError(std::string placementId, std::string reason, double delaySeconds);

 private:
  enum class Load { None, Loading, Loaded };
  struct Placement {
    AdKind kind = AdKind::Video;
    Load load = Load::None;
  };
  void Prepare(const std::string& placementId, AdKind kind);
  void RaiseError(const AdiveryError& error);
  void RaiseRewardedClosed(const AdiveryReward& reward);

  std::shared_ptr<const SimulatedAdSettings> settings_;
  std::shared_ptr<SimulatedAdStage> stage_;
  std::shared_ptr<AdCallbackQueue> queue_;
  bool configured_ = false;
  std::map<std::string, Placement, std::less<>> placements_;
  std::map<int, ErrorHandler> errorHandlers_;
  std::map<int, RewardedClosedHandler> closedHandlers_;
  int nextHandler_ = 1;
};

}  // namespace platform
