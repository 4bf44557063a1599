#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerRaycast.h"
#include "engine/object/GameObject.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Screen pixels per unit of the content's anchoredPosition: the canvas scale and the scales of the
// content's parents (its own scale turns about its pivot, which moves with it).
Vector2 PixelsPerUnit(const RectTransform& c) {
  const Canvas* canvas = c.canvas();
  if (!canvas) return {};
  Vector2 k{canvas->scaleFactor(), canvas->scaleFactor()};
  for (const Transform* t = c.transform()->parent(); t && t->gameObject() != canvas->gameObject(); t = t->parent())
    k = {k.x * t->localScale().x, k.y * t->localScale().y};
  return k;
}

struct Span {
  float lo = 0, hi = 0;
};

// The content's extent on screen along x and y: its own rectangle and its active children's (without
// their own scale, so an entry popping in or pressed does not move the ends), with the space before the
// first child repeated after the last.
bool Extents(const RectTransform& c, Vector2 k, Span& x, Span& y) {
  const Rect screen = c.GetScreenRect();
  const float kx = k.x * c.transform()->localScale().x, ky = k.y * c.transform()->localScale().y;
  if (!(kx > 0) || !(ky > 0)) return false;
  const float w = screen.width / kx, h = screen.height / ky;
  bool any = false;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const Transform* child : c.transform()->children()) {
    const auto* rt = child->gameObject()->GetComponent<RectTransform>();
    if (!rt || !child->gameObject()->activeSelf()) continue;
    const Rect r = rt->RectIn({0, 0, w, h});
    minX = any ? std::min(minX, r.x) : r.x;
    maxX = any ? std::max(maxX, r.x + r.width) : r.x + r.width;
    minY = any ? std::min(minY, r.y) : r.y;
    maxY = any ? std::max(maxY, r.y + r.height) : r.y + r.height;
    any = true;
  }
  Span lx{0, w}, ly{0, h};
  if (any) {
    lx = {std::min(0.0f, minX), std::max(w, maxX + std::max(0.0f, minX))};
    ly = {std::min(0.0f, minY - std::max(0.0f, h - maxY)), std::max(h, maxY)};
  }
  x = {screen.x + lx.lo * kx, screen.x + lx.hi * kx};
  y = {screen.y + ly.lo * ky, screen.y + ly.hi * ky};
  return true;
}

// The shift (screen pixels) nearest `wanted` that keeps the content covering the view, or at its start
// (`startAtLow`: the low end, else the high end) when it is shorter than the view.
float ClampShift(float wanted, Span content, Span view, bool startAtLow) {
  if (content.hi - content.lo <= view.hi - view.lo) return startAtLow ? view.lo - content.lo : view.hi - content.hi;
  return std::clamp(wanted, view.hi - content.hi, view.lo - content.lo);
}

bool Within(const Transform* t, const Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

}  // namespace

bool ScrollRect::Owns(Vector2 screen) const {
  const auto* own = GetComponent<RectTransform>();
  if (!own || !own->GetScreenRect().Contains(screen)) return false;
  const PointerHit hit = RaycastPointer(screen);
  return !hit.uiHit || Within(&hit.uiHit->transform(), transform());
}

void ScrollRect::MoveTo(RectTransform& c, Vector2 target) {
  const auto* own = GetComponent<RectTransform>();
  const Vector2 k = PixelsPerUnit(c);
  Span cx, cy;
  if (!own || !(k.x > 0) || !(k.y > 0) || !Extents(c, k, cx, cy)) return;
  const Rect view = own->GetScreenRect();
  Vector2 p = c.anchoredPosition;
  if (horizontal) {
    const float s = ClampShift((target.x - p.x) * k.x, cx, {view.x, view.x + view.width}, true);
    p.x += s / k.x;
  }
  if (vertical) {
    const float s = ClampShift((target.y - p.y) * k.y, cy, {view.y, view.y + view.height}, false);
    p.y += s / k.y;
  }
  c.anchoredPosition = p;
}

void ScrollRect::Update() {
  RectTransform* c = content.get();
  if (!c) {
    pressed_ = dragging_ = false;
    return;
  }
  InputSystem& input = Engine::Current().input();
  if (input.down()) {
    pressed_ = Owns(input.pressPosition());
    dragging_ = false;
    if (pressed_) {
      startPosition_ = c->anchoredPosition;
      // Decided now, so a press that the release frame itself drags far is no click either.
      input.CancelClickBeyond(kDragThreshold);
    }
  }
  if (pressed_ && (input.held() || input.up())) {
    const Vector2 from = input.pressPosition(), at = input.position();
    const Vector2 d{at.x - from.x, at.y - from.y};
    if (!dragging_ && std::hypot(d.x, d.y) > kDragThreshold) {
      dragging_ = true;
      input.CancelClick();
    }
    if (dragging_) {
      const Vector2 k = PixelsPerUnit(*c);
      if (k.x > 0 && k.y > 0) MoveTo(*c, {startPosition_.x + d.x / k.x, startPosition_.y + d.y / k.y});
    }
  }
  if (!input.held()) pressed_ = dragging_ = false;

  const Vector2 wheel = input.scrollDelta();
  if ((wheel.x == 0 && wheel.y == 0) || dragging_ || !Owns(input.position())) return;
  // Turning the wheel towards the person, or to the right, brings later entries in.
  Vector2 step{-wheel.x, -wheel.y};
  if (horizontal && !vertical) step = {wheel.y - wheel.x, 0};
  if (vertical && !horizontal) step = {0, -(wheel.y - wheel.x)};
  MoveTo(*c, {c->anchoredPosition.x + step.x * scrollSensitivity, c->anchoredPosition.y + step.y * scrollSensitivity});
}

void ScrollRect::OnDisable() { pressed_ = dragging_ = false; }

void RegisterScrollRect(scenefile::Registry& r) {
  r.Register<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace engine
