#include "story/startmenu.h"

#include "cartoons/UniwebviewManager.h"
#include "cartoons/UserMessageHandler.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"

// The cartoon promotion's advertisement is asked for here too once that service exists.
void startmenu::Start() {
  if (UserMessageHandler* messages = UserMessageHandler::Instance.get().get()) messages->ShowMessage();
}

void startmenu::showReward() {
  if (UniwebviewManager* cartoons = UniwebviewManager::instance.get().get()) cartoons->showRewardVideo();
}

void Registerstartmenu(engine::scenefile::Registry& r) {
  r.Register<startmenu>("startmenu").Method("showReward", &startmenu::showReward);
}
