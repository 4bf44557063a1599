#include "ads/Registrations.h"

void RegisterAdsComponents(engine::scenefile::Registry& r) { RegisterKelvanePlugin(r); }
