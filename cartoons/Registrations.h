#pragma once
// The scene-file registrations of the messages and cartoons; each is defined in its component's own file.
namespace engine::scenefile {
class Registry;
}

void RegisterUserMessageHandler(engine::scenefile::Registry& r);
void RegisterUniwebviewManager(engine::scenefile::Registry& r);
void RegisterTvVideoManager(engine::scenefile::Registry& r);
void RegisterTvCartoonList(engine::scenefile::Registry& r);

// Every one of the above.
void RegisterCartoonsComponents(engine::scenefile::Registry& r);
