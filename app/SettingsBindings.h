#pragma once
// Which setting goes into which component field. A setting named "Type.field" is copied into that field of
// every component of that type in a scene that was just built, before the scene's Awake, so settings win
// over values in scene data. Type and field are those of the scene-file registry, and the value goes through
// the field's own scene-file check and setter: a field a scene file can set, a setting can set too.
#include <memory>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "engine/object/Component.h"
#include "engine/scene/Scene.h"

namespace engine::scenefile {
class Registry;
}

namespace storybook {

class SettingsBindings {
 public:
  explicit SettingsBindings(std::shared_ptr<const engine::scenefile::Registry> registry);
  // Over the player's registry.
  static SettingsBindings Standard();

  // Why a setting that names a component field is not used (the field is missing, the value does not fit
  // it), one line each; such settings are skipped and the component keeps its own value.
  std::vector<std::string> Problems(const Settings& settings) const;

  // Copies every usable component setting into the matching components.
  void ApplyTo(const Settings& settings, const std::vector<engine::Component*>& components) const;

  // Each scene's build followed by ApplyTo on the components of the scene it built; the settings are
  // resolved against the registry once, here.
  std::vector<engine::SceneDefinition> Wrap(std::vector<engine::SceneDefinition> buildList,
                                            const Settings& settings) const;

  struct Plan;

 private:
  std::shared_ptr<const engine::scenefile::Registry> registry_;
};

}  // namespace storybook
