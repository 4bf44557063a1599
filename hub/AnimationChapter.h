#pragma once
// A chapter entry of a cartoon series' chapter list: title and number, icon (loaded lazily, hub/LazyIcon.h);
// pressing it opens the chapter's page.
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

class AnimationChapter : public engine::Component, public engine::PointerHandler {
 public:
  int32_t index = 0;  // 1-based
  bool reach = false;
  int32_t id = 0;
  int32_t parent_id = 0;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Image> CategoryIcon;
  std::string url;
  AnimationChapterData AnimationData_;
  bool ready = false;

  void init(AnimationChapterData chapter, int32_t entryIndex);
  // Plays the click sound and opens the chapter.
  void OnClick();
  // JPEG, for the chapter icon cache.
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
