#pragma once
// Places a UI element inside its parent's rectangle: anchors (fractions of the parent), a pivot (fraction
// of itself), the pivot's offset from the anchors, and the size beyond the anchors' span, in UI units.
// UI layout comes from here, not from the Transform's position; the Transform's local scale still applies
// (about the pivot), so scale tweens work on UI too.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // This element's rectangle within a parent rectangle, before scaling.
  Rect RectIn(const Rect& parent) const;
  // The rectangle in screen pixels on its overlay canvas; empty when it is not under a canvas.
  Rect GetScreenRect() const;
  // The nearest enabled Canvas above it (or on its own object).
  Canvas* canvas() const;
};

}  // namespace engine
