#pragma once
// The scene-file registrations of the cross-promotion and cartoon-promotion components; each is defined in
// its component's own file.
namespace engine::scenefile {
class Registry;
}

void RegisterCrossAds(engine::scenefile::Registry& r);
void RegisterCrossServerConnectionController(engine::scenefile::Registry& r);
void RegisterVelmoraAdsController(engine::scenefile::Registry& r);
void RegisterTvCrossAds(engine::scenefile::Registry& r);
void RegisterOurAdsIconAnimation(engine::scenefile::Registry& r);

// Every one of the above.
void RegisterCrossAdsComponents(engine::scenefile::Registry& r);
