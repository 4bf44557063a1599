#pragma once
// The scene-file components the player knows: the engine's and every subsystem's.
#include <memory>

namespace engine::scenefile {
class Registry;
}

namespace storybook {

std::shared_ptr<engine::scenefile::Registry> PlayerRegistry();

}  // namespace storybook
