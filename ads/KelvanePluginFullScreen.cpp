// KelvanePlugin: the full-screen choice among the networks' full-screen ads and the own full-screen picture.
#include <optional>
#include <vector>

#include "ads/KelvanePlugin.h"
#include "engine/core/RandomSource.h"

namespace advertising {

void KelvanePlugin::ShowFullScreenBanner() {
  std::vector<std::optional<Network>> ready;  // in this fixed order; none stands for the own picture
  for (Network n : {Network::Tapsell, Network::Deema})
    if (NetworkFullScreenOn(n)) ready.push_back(n);
  if (ourAdsFullScreenUse && ourAdsFullScreenDownloaded) ready.push_back(std::nullopt);
  if (NetworkFullScreenOn(Network::Adivery)) ready.push_back(Network::Adivery);
  if (ready.empty()) return;
  const int i = ready.size() == 1 ? 0 : engine::Random::Range(0, static_cast<int>(ready.size()));
  if (const std::optional<Network> network = ready[static_cast<size_t>(i)]) ShowNetworkFullScreen(*network);
  else OurAdsShowFullScreen();
}

}  // namespace advertising
