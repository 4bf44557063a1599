#pragma once
// An item entry of a category's item list; its icon loads lazily (hub/LazyIcon.h).
#include <cstdint>
#include <string>

#include "engine/input/PointerHandler.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "hub/AnimationData.h"
#include "hub/LazyIcon.h"

namespace engine {
class Image;
class Text;
class Texture;
}  // namespace engine

namespace velmora {

class AnimationItem : public engine::Component, public engine::PointerHandler {
 public:
  int32_t index = 0;  // 1-based
  bool reach = false;
  int32_t id = 0;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Image> CategoryIcon;
  bool HaveChapter = false;
  std::string url;
  AnimationData AnimationData_;
  bool ready = false;

  void init(AnimationData item, int32_t entryIndex);
  // Chooses the item: its chapter list, or its page.
  void OnClick();
  // JPEG, for the item icon cache.
  bool SaveTextureToFile(const engine::Texture& texture, const std::string& fileName);

  void OnPointerClick(const engine::PointerEvent&) override { OnClick(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  LazyIcon icon_;
};

}  // namespace velmora
