#pragma once
// Tapsell as simulated on a desktop: requests answer after the settings' delay with the settings' answer;
// shown ads go on the stage and finish when the placeholder closes.
#include <map>
#include <memory>
#include <string>

#include "platform/adnetworks/SimulatedAdSettings.h"
#include "platform/adnetworks/TapsellSdk.h"

namespace platform {

class AdCallbackQueue;
class SimulatedAdStage;

class SimulatedTapsell final : public TapsellSdk, public std::enable_shared_from_this<SimulatedTapsell> {
 public:
  SimulatedTapsell(std::shared_ptr<const SimulatedAdSettings> settings, std::shared_ptr<SimulatedAdStage> stage,
                   std::shared_ptr<AdCallbackQueue> queue);

  void Initialize(const std::string& appKey) override;
  void SetRewardListener(std::function<void(const TapsellAdFinishedResult&)> listener) override;
  void RequestAd(const std::string& zoneId, bool cached, TapsellRequestCallbacks callbacks) override;
  void ShowAd(const std::string& adId, const std::string& zoneId, const TapsellShowOptions& options) override;
  void RequestBannerAd(const std::string& zoneId, TapsellBannerType type, TapsellGravity horizontal,
                       TapsellGravity vertical) override;
  void ShowBannerAd(const std::string& zoneId) override;
  void HideBannerAd(const std::string& zoneId) override;

 private:
  struct Banner {
    bool loaded = false;
    bool wanted = true;  // a loaded banner shows until hidden
    TapsellGravity horizontal = TapsellGravity::Bottom;
    TapsellGravity vertical = TapsellGravity::Center;
    uint64_t placed = 0;
  };
  AdKind ZoneKind(const std::string& zoneId, AdKind otherwise) const;
  void Finish(TapsellAdFinishedResult result);
  void PlaceOrRemove(const std::string& zoneId, Banner& banner);

  std::shared_ptr<const SimulatedAdSettings> settings_;
  std::shared_ptr<SimulatedAdStage> stage_;
  std::shared_ptr<AdCallbackQueue> queue_;
  std::function<void(const TapsellAdFinishedResult&)> listener_;
  bool initialized_ = false;
  std::map<std::string, std::string, std::less<>> issued_;  // ad id -> zone
  std::map<std::string, Banner, std::less<>> banners_;
  int nextAd_ = 1;
};

}  // namespace platform
