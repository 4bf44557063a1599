/*
 * Passes one registry to each registration function, the plugin's first.
 */
#include "ads/Registrations.h"

#include "ads/CrossAdsRegistrations.h"

void RegisterAdsComponents(engine::scenefile::Registry& r) {
  RegisterKelvanePlugin(r);
  RegisterCrossAdsComponents(r);
}
