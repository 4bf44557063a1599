#pragma once
// What the menu's entries with an icon share: the scene fields of their title and icon, the click, and the
// icon itself, shown from the cache or downloaded (hub/LazyIcon.h), in the entry kind's picture format.
#include <cstdint>
#include <string>

#include "engine/input/PointerHandler.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "hub/LazyIcon.h"

namespace engine {
class Image;
class Text;
class Texture;
}  // namespace engine

namespace velmora {

class IconEntry : public engine::Component, public engine::PointerHandler {
 public:
  int32_t id = 0;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Image> CategoryIcon;

  virtual void OnClick() = 0;
  // In the entry kind's format, for its icon cache; for callers outside the entry (its own icon load writes
  // the file itself).
  bool SaveTextureToFile(const engine::Texture& texture, const std::string& fileName);

  void OnPointerClick(const engine::PointerEvent&) override { OnClick(); }

 protected:
  explicit IconEntry(IconFormat format) : format_(format) {}
  void OnEnable() override;

  // Asks for the icon cached as "<kind>_<id>_<icon>".
  virtual void RequestIcon(const std::string& kind, const std::string& icon);

 private:
  IconFormat format_;
  LazyIcon icon_;
};

}  // namespace velmora
