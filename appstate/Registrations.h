#pragma once
// The scene-file registration of the shared app state; the menu hub's list of every registration calls it.
namespace engine::scenefile {
class Registry;
}

void RegisterValuesPasser(engine::scenefile::Registry& r);
