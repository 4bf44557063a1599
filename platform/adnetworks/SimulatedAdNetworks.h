#pragma once
// The three simulated networks of a desktop run, sharing one stage (what the window draws) and one
// callback queue. Settings changed through settings() apply to the next request.
#include <memory>

#include "platform/adnetworks/AdiverySdk.h"
#include "platform/adnetworks/DeemaSdk.h"
#include "platform/adnetworks/SimulatedAdSettings.h"
#include "platform/adnetworks/SimulatedAdStage.h"
#include "platform/adnetworks/TapsellSdk.h"

namespace platform {

class AdCallbackQueue;

class SimulatedAdNetworks {
 public:
  explicit SimulatedAdNetworks(SimulatedAdSettings settings = {});

  std::shared_ptr<TapsellSdk> tapsell() const { return tapsell_; }
  std::shared_ptr<DeemaSdk> deema() const { return deema_; }
  std::shared_ptr<AdiverySdk> adivery() const { return adivery_; }
  SimulatedAdStage& stage() { return *stage_; }
  SimulatedAdSettings& settings() { return *settings_; }

 private:
  std::shared_ptr<SimulatedAdSettings> settings_;
  std::shared_ptr<AdCallbackQueue> queue_;
  std::shared_ptr<SimulatedAdStage> stage_;
  std::shared_ptr<TapsellSdk> tapsell_;
  std::shared_ptr<DeemaSdk> deema_;
  std::shared_ptr<AdiverySdk> adivery_;
};

}  // namespace platform
