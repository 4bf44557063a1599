/*
 * Runs the promotion components' registrations in turn on the registry it is given.
 */
#include "ads/CrossAdsRegistrations.h"

void RegisterCrossAdsComponents(engine::scenefile::Registry& r) {
  RegisterCrossAds(r);
  RegisterCrossServerConnectionController(r);
  RegisterVelmoraAdsController(r);
  RegisterTvCrossAds(r);
  RegisterOurAdsIconAnimation(r);
}
