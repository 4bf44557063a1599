#pragma once
// A category entry of the category page: its title and icon; pressing it opens the category's item list.
#include <cstdint>
#include <string>

#include "engine/input/PointerHandler.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "hub/CategoryData.h"
#include "hub/LazyIcon.h"

namespace engine {
class Image;
class Text;
class Texture;
}  // namespace engine

namespace velmora {

class CategoryItem : public engine::Component, public engine::PointerHandler {
 public:
  int32_t id = 0;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Image> CategoryIcon;

  void init(CategoryData category);
  // Plays the click sound and opens the category.
  void OnClick();
  // PNG, for the category icon cache.
  bool SaveTextureToFile(const engine::Texture& texture, const std::string& fileName);

  void OnPointerClick(const engine::PointerEvent&) override { OnClick(); }

 protected:
  void OnEnable() override;

 private:
  LazyIcon icon_;
};

}  // namespace velmora
