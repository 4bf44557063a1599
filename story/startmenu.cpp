#include "story/startmenu.h"
#include "ads/VelmoraAdsController.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"

// Asks for the cartoon promotion. No message or cartoon web-view service runs yet; those calls go here when
// they exist.
void startmenu::Start() {
  if (VelmoraAdsController* promotion = VelmoraAdsController::instance.get().get()) {
    promotion->adReq = true;
    promotion->ShowAd();
  }
}

void startmenu::showReward() {}

void Registerstartmenu(engine::scenefile::Registry& r) {
  r.Register<startmenu>("startmenu").Method("showReward", &startmenu::showReward);
}
