#pragma once
// Scrolls its `content` inside its own rectangle: by the mouse wheel while the pointer is over it, and by
// dragging a press that began on it (past a few pixels the press is a drag and no longer clicks what is
// under it). The content moves through its anchoredPosition, so anything that reads entry positions sees
// the scroll. A scroll never takes the content past its first or last child; a content that fits stays at
// its start (left, or top). Positions set by others are left as they are.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
 public:
  static constexpr float kDragThreshold = 10;  // screen pixels

  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = false;
  float scrollSensitivity = 100;  // UI units per wheel notch

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // The press at `screen` concerns this list: inside its rectangle and not on something drawn over it.
  bool Owns(Vector2 screen) const;
  // Moves the content towards `target` (an anchoredPosition), as far as the clamp allows.
  void MoveTo(RectTransform& c, Vector2 target);

  bool pressed_ = false, dragging_ = false;
  Vector2 startPosition_;  // the content's anchoredPosition when the press began
};

}  // namespace engine
