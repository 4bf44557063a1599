/*
 * Forwards the start menu's opening and its gift button to service singletons, each looked up at
 * the moment of use and skipped when null.
 */
#include "story/startmenu.h"

#include "ads/VelmoraAdsController.h"
#include "cartoons/UniwebviewManager.h"
#include "cartoons/UserMessageHandler.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"

// Asks for the cartoon promotion, then puts the server's message in front of the child.
void startmenu::Start() {
  if (advertising::VelmoraAdsController* promotion = advertising::VelmoraAdsController::instance.get().get()) {
    promotion->adReq = true;
    promotion->ShowAd();
  }
  // Independent of the promotion above: the message is asked for even when that service is null.
  if (UserMessageHandler* messages = UserMessageHandler::Instance.get().get()) messages->ShowMessage();
}

void startmenu::showReward() {
  if (UniwebviewManager* cartoons = UniwebviewManager::instance.get().get()) cartoons->showRewardVideo();
}

void Registerstartmenu(engine::scenefile::Registry& r) {
  r.Register<startmenu>("startmenu").Method("showReward", &startmenu::showReward);
}
