// KelvanePlugin: the full-screen choice and each source's full-screen ad.
#include <vector>

#include "ads/AdiveryScript.h"
#include "ads/DeemaScript.h"
#include "ads/KelvanePlugin.h"
#include "ads/TapsellScript.h"
#include "engine/core/RandomSource.h"

namespace advertising {

using platform::AdAction;
using platform::AdType;

void KelvanePlugin::ShowFullScreenBanner() {
  using Show = void (KelvanePlugin::*)();
  std::vector<Show> ready;  // in this fixed order
  if (tapsellUse && tapsellFullScreenBannerUse) ready.push_back(&KelvanePlugin::TapsellShowFullScreen);
  if (deemaUse && deemaFullScreenBannerUse) ready.push_back(&KelvanePlugin::DeemaShowFullScreen);
  if (ourAdsFullScreenUse && ourAdsFullScreenDownloaded) ready.push_back(&KelvanePlugin::OurAdsShowFullScreen);
  if (adiveryUse && adiveryFullScreenUse) ready.push_back(&KelvanePlugin::AdiveryShowFullScreen);
  if (ready.empty()) return;
  const int i = ready.size() == 1 ? 0 : engine::Random::Range(0, static_cast<int>(ready.size()));
  (this->*ready[static_cast<size_t>(i)])();
}

void KelvanePlugin::TapsellShowFullScreen() {
  TapsellInit();
  tapsell->ShowFullScreenBannerAd();
  SendAdEvent(AdAction::Request, AdType::Interstitial, "Tapsell", tapsellFullScreenBannerZoneId);
}

void KelvanePlugin::DeemaShowFullScreen() {
  DeemaInit();
  deema->ShowFullScreenBannerAd();
  SendAdEvent(AdAction::Request, AdType::Interstitial, "Deema", deemaFullScreenBannerPlacementId);
}

void KelvanePlugin::AdiveryShowFullScreen() {
  AdiveryInit();
  adivery->ShowFullScreenAd();
  SendAdEvent(AdAction::Request, AdType::Interstitial, "Adivery", adiveryFullScreenKey);
}

}  // namespace advertising
