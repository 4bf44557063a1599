// The menu's ad banner: the advertising side picks and loads the promotion; the menu keeps the state its
// web-game runner reads (SelectedAD, adLoadState) and owns the picture object and the sounds.
#include "ads/MenuAdBanner.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "hub/MainMenuController.h"

namespace velmora {

// Runs once per menu load, after the screens are looked up (the banner draws into AdsBanner) and once the
// host link has chosen the hub host the menu ads list comes from.
void MainMenuController::StartMenuAdBanner() {
  const engine::Ref<MainMenuController> self(this);
  auto* banner = gameObject()->AddComponent<MenuAdBanner>([&](MenuAdBanner& b) {
    b.menu.setSelectedAD = [self](const ads& a) {
      if (self) self->SelectedAD = a;
    };
    b.menu.setAdLoadState = [self](int32_t state) {
      if (self) self->adLoadState = state;
    };
    b.menu.AdsBanner = [self]() -> engine::GameObject* { return self ? self->AdsBanner.get() : nullptr; };
    b.menu.LoadMusic = [self](const std::string& sound) {
      if (self) self->LoadMusic(sound);
    };
  });
  const engine::Ref<MenuAdBanner> chooser(banner);
  promotionChooser = [chooser] {
    if (chooser) chooser->StartSetOurAdsIcon_v2();
  };
  banner->getAds_v2();
}

}  // namespace velmora
