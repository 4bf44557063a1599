#include "ads/TvCrossAds.h"

#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "ads/CrossAdsRegistrations.h"

engine::AppStatic<engine::Ref<TvCrossAds>> TvCrossAds::instance;
engine::AppStatic<TvCrossAds::Tv> TvCrossAds::tv;

void TvCrossAds::Awake() { instance = engine::Ref<TvCrossAds>(this); }

void TvCrossAds::Start() {
  engine::SceneManager::activeSceneChanged().Add(
      *this, [this](const engine::Scene& current, const engine::Scene& next) { ChangedActiveScene(current, next); });
}

void TvCrossAds::ChangedActiveScene(const engine::Scene&, const engine::Scene& next) {
  if (BannerActive) Decide(next.name);
}

void TvCrossAds::Decide(const std::string& scene) {
  const Tv& controls = tv.get();
  if (BannerScenesName.find(scene) == std::string::npos) {
    if (controls.hidePanelAndStop) controls.hidePanelAndStop();
    return;
  }
  if (!controls.listEmpty) return;
  if (controls.listEmpty()) StartRoutine(checkAgain(scene));
  else if (controls.showVideo) controls.showVideo();
}

engine::Routine TvCrossAds::checkAgain(std::string scene) {
  co_await engine::Seconds{kRecheckSeconds};
  // The decision is for the scene it was asked for, not the one active by now.
  Decide(scene);
}

void RegisterTvCrossAds(engine::scenefile::Registry& r) {
  r.Register<TvCrossAds>("TvCrossAds")
      .Field("BannerActive", &TvCrossAds::BannerActive)
      .Field("BannerScenesName", &TvCrossAds::BannerScenesName);
}
