#pragma once
// Deema as simulated on a desktop: videos and banners load after the settings' delay with the settings'
// answer; shown ones go on the stage.
#include <memory>

#include "platform/adnetworks/DeemaSdk.h"
#include "platform/adnetworks/SimulatedAdSettings.h"

namespace platform {

class AdCallbackQueue;
class SimulatedAdStage;

class SimulatedDeema final : public DeemaSdk {
 public:
  SimulatedDeema(std::shared_ptr<const SimulatedAdSettings> settings, std::shared_ptr<SimulatedAdStage> stage,
                 std::shared_ptr<AdCallbackQueue> queue);

  std::unique_ptr<DeemaVideo> CreateVideo(const std::string& placementId, bool backDisabled, bool preload,
                                          DeemaVideoCallbacks callbacks) override;
  std::unique_ptr<DeemaBanner> CreateBanner(const std::string& placementId,
                                            std::optional<DeemaBannerPosition> position) override;

 private:
  std::shared_ptr<const SimulatedAdSettings> settings_;
  std::shared_ptr<SimulatedAdStage> stage_;
  std::shared_ptr<AdCallbackQueue> queue_;
};

}  // namespace platform
