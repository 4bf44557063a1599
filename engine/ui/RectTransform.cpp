#include "engine/ui/RectTransform.h"

#include <boost/container/small_vector.hpp>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

namespace engine {

Rect RectTransform::RectIn(const Rect& parent) const {
  const float minX = parent.x + parent.width * anchorMin.x, maxX = parent.x + parent.width * anchorMax.x;
  const float minY = parent.y + parent.height * anchorMin.y, maxY = parent.y + parent.height * anchorMax.y;
  const float w = maxX - minX + sizeDelta.x, h = maxY - minY + sizeDelta.y;
  const float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
  const float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Canvas* RectTransform::canvas() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

namespace {
// Scales r about the point that sits at fraction `pivot` of `frame`.
Rect ScaleAbout(Rect r, const Rect& frame, Vector2 pivot, Vector3 s) {
  const float px = frame.x + frame.width * pivot.x, py = frame.y + frame.height * pivot.y;
  return {px + (r.x - px) * s.x, py + (r.y - py) * s.y, r.width * s.x, r.height * s.y};
}
}  // namespace

Rect RectTransform::GetScreenRect() const {
  Canvas* c = canvas();
  if (!c) return {};
  // The chain from the canvas down to this element. Called every frame by list entries waiting to be
  // scrolled near (hundreds of them): kept off the heap for any usual depth.
  boost::container::small_vector<Transform*, 16> chain;
  for (Transform* t = transform(); t; t = t->parent()) {
    chain.push_back(t);
    if (t->gameObject() == c->gameObject()) break;
  }
  const Vector2 canvasSize = c->size();
  Rect frame{0, 0, canvasSize.x, canvasSize.y};
  // Each level's own rectangle, plus the scale and pivot frame to apply on the way back out.
  struct Level {
    Rect frame;
    Vector2 pivot;
    Vector3 scale;
  };
  boost::container::small_vector<Level, 16> levels;
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
    if (const auto* rt = (*it)->gameObject()->GetComponent<RectTransform>()) {
      frame = rt->RectIn(frame);
      levels.push_back({frame, rt->pivot, (*it)->localScale()});
    } else {
      levels.push_back({frame, {0.5f, 0.5f}, (*it)->localScale()});
    }
  }
  // Apply each level's scale, innermost first, about that level's pivot.
  Rect r = frame;
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) r = ScaleAbout(r, it->frame, it->pivot, it->scale);
  const float s = c->scaleFactor();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace engine

void engine::RegisterRectTransform(scenefile::Registry& r) {
  r.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}
