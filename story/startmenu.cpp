#include "story/startmenu.h"

// No promotion, message or cartoon web-view service runs yet, so there is nothing to ask; the calls go here
// when those services exist.
void startmenu::Start() {}

void startmenu::showReward() {}
