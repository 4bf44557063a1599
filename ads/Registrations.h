#pragma once
// The scene-file registrations of the advertising components; each is defined in its component's own file.
namespace engine::scenefile {
class Registry;
}

void RegisterKelvanePlugin(engine::scenefile::Registry& r);

// Every one of the above.
void RegisterAdsComponents(engine::scenefile::Registry& r);
