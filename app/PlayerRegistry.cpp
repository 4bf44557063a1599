/*
 * Each call builds a separate registry and fills it in a fixed order, the engine's components
 * first and then those of the shell, hub, story, cartoons and ads; the caller receives shared
 * ownership of it.
 */
#include "app/PlayerRegistry.h"

#include "ads/Registrations.h"
#include "cartoons/Registrations.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"
#include "hub/Registrations.h"
#include "shell/Registrations.h"
#include "story/Registrations.h"

namespace storybook {

std::shared_ptr<engine::scenefile::Registry> PlayerRegistry() {
  auto registry = std::make_shared<engine::scenefile::Registry>();
  engine::RegisterEngineComponents(*registry);
  shell::RegisterShellComponents(*registry);
  RegisterHubComponents(*registry);
  RegisterStoryComponents(*registry);
  RegisterCartoonsComponents(*registry);
  RegisterAdsComponents(*registry);
  return registry;
}

}  // namespace storybook
