#pragma once
// The scene-file registration of the backend client, defined in its own file; the menu hub's list calls it,
// as the menu scene is where the client lives.
namespace engine::scenefile {
class Registry;
}

void RegisterServerConnectionController(engine::scenefile::Registry& r);
