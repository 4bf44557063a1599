#include "story/startmenu.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"

// No promotion, message or cartoon web-view service runs yet, so there is nothing to ask; the calls go here
// when those services exist.
void startmenu::Start() {}

void startmenu::showReward() {}

void Registerstartmenu(engine::scenefile::Registry& r) {
  r.Register<startmenu>("startmenu").Method("showReward", &startmenu::showReward);
}
