#pragma once
// An item entry of a category's item list. The first five entries load their icons at once; later ones wait
// until they are ready (0.7 s after creation) and scrolled near the screen.
#include <cstdint>
#include <string>

#include "engine/input/PointerHandler.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "appstate/AnimationData.h"

namespace engine {
class Image;
class Text;
class Texture;
}  // namespace engine

namespace velmora {

class AnimationItem : public engine::Component, public engine::PointerHandler {
 public:
  // Entries after this many wait to be reached before their icons load.
  static constexpr int32_t kIconsAtOnce = 5;
  static constexpr float kReadySeconds = 0.7f;
  // World-space horizontal position below which a waiting entry counts as reached.
  static constexpr float kReachX = 2500.0f;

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
  // JPEG, for the item icon cache; for callers outside the entry (its own icon load writes the file itself).
  bool SaveTextureToFile(const engine::Texture& texture, const std::string& fileName);

  void OnPointerClick(const engine::PointerEvent&) override { OnClick(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void RequestIcon();
  bool iconPending_ = false;
};

}  // namespace velmora
