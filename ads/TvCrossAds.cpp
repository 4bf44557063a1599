#include "ads/TvCrossAds.h"

#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "ads/CrossAdsRegistrations.h"

namespace advertising {

engine::AppStatic<engine::Ref<TvCrossAds>> TvCrossAds::instance;
engine::AppStatic<TvCrossAds::Tv> TvCrossAds::tv;

void TvCrossAds::Awake() { instance = engine::Ref<TvCrossAds>(this); }

void TvCrossAds::Start() {
  engine::SceneManager::activeSceneChanged().Add(
      *this, [this](const engine::Scene& current, const engine::Scene& next) { ChangedActiveScene(current, next); });
}

void TvCrossAds::ChangedActiveScene(const engine::Scene&, const engine::Scene& next) {
  if (BannerActive) Decide(next.name, true);
}

void TvCrossAds::Decide(const std::string& scene, bool entered) {
  const Tv& controls = tv.get();
  if (BannerScenesName.find(scene) == std::string::npos) {
    if (controls.hidePanelAndStop) controls.hidePanelAndStop();
    return;
  }
  if (!controls.listEmpty) return;
  if (controls.listEmpty()) {
    // Entering a TV scene asks again for a list whose fetch failed; the re-checks only wait for it.
    if (entered && controls.fetchListAgain) controls.fetchListAgain();
    // A re-check already waiting takes this scene over instead of a second one starting.
    recheckScene_ = scene;
    if (!recheckPending_) StartRoutine(checkAgain(scene));
  } else if (controls.showVideo) {
    controls.showVideo();
  }
}

engine::Routine TvCrossAds::checkAgain(std::string scene) {
  recheckPending_ = true;
  recheckScene_ = std::move(scene);
  co_await engine::Seconds{kRecheckSeconds};
  recheckPending_ = false;
  // The decision is for the scene it was asked for, not the one active by now.
  Decide(recheckScene_, false);
}

}  // namespace advertising

void RegisterTvCrossAds(engine::scenefile::Registry& r) {
  using advertising::TvCrossAds;
  r.Register<TvCrossAds>("TvCrossAds")
      .Field("BannerActive", &TvCrossAds::BannerActive)
      .Field("BannerScenesName", &TvCrossAds::BannerScenesName);
}
