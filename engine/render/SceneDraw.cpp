/*
 * Turns the live scene into an ordered list of quads and texts, where later commands cover earlier
 * ones. Sprites come first, sorted and projected through the main camera; then each enabled canvas
 * is walked depth first, with alpha and scale handed down the tree. Scene coordinates have y up
 * and the list has y down, so both paths flip y, the vertical pivot and the sign of angles.
 * Commands already in the list are kept and lie underneath.
 */
#include "engine/render/SceneDraw.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/media/Sprite.h"
#include "engine/object/FindObjects.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

Rgba32 ToRgba32(const Color& c, float alphaFactor) {
  const auto channel = [](float v) {
    // Clamping comes first, so an overbright channel becomes 255 instead of wrapping; 0.5 gives
    // 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alphaFactor)};
}

namespace {

// Pixel sizes and text scales below this count as nothing to draw.
constexpr float kEpsilon = 1e-6f;

// Degrees in (-180, 180].
float SignedDegrees(float d) {
  // fmod keeps the sign, so one correction is enough: 350 becomes -10, -190 becomes 170 and -180
  // becomes 180.
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// The sprite's part of its texture, origin top left (sprite rects count from the bottom).
Rect SourceRect(const Sprite& sprite) {
  const Rect& r = sprite.rect();
  const float textureHeight = static_cast<float>(sprite.texture()->height());
  // In a texture 64 high, a rect at y 0 with height 16 starts at row 48 from the top.
  return {r.x, textureHeight - (r.y + r.height), r.width, r.height};
}

bool Drawable(const std::shared_ptr<Sprite>& sprite) {
  // The order guards each dereference; SourceRect relies on this having passed, as it checks no
  // pointers.
  return sprite && sprite->texture() && !sprite->texture()->empty() && sprite->rect().width > 0 &&
         sprite->rect().height > 0;
}

// FindObjectsOfType without the list: every live component of type T on an active object, in creation order.
template <class T, class F>
void ForEachActive(F&& f) {
  for (Component* c : Engine::Current().world().components()) {
    if (!c->alive() || !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) f(t);
  }
}

void AddSprites(DrawList& list, int screenHeight) {
  const Camera* camera = Camera::main();
  // A size of zero would divide by zero below. Canvases do not depend on this camera and are still
  // drawn.
  if (!camera || camera->orthographicSize <= 0) return;
  struct Item {
    const SpriteRenderer* renderer;
    float z;
    std::size_t index;  // creation order, the last tie-break
  };
  // Kept from frame to frame, so a steady frame allocates nothing here.
  thread_local std::vector<Item> items;
  // Drops last frame's pointers, whose objects may be gone, but keeps the capacity.
  items.clear();
  ForEachActive<SpriteRenderer>([&](const SpriteRenderer* r) {
    if (r->enabled() && Drawable(r->sprite) && r->color.a > 0) items.push_back({r, r->transform()->position().z, items.size()});
  });
  // Higher order on top, then nearer the camera (smaller z), then the later one: as the pointer picks.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    // std::sort is not stable, so without the index equal sprites could swap places between
    // frames.
    return a.index < b.index;
  });

  // orthographicSize is half the height: 600 pixels at size 5 give 60 pixels per unit.
  const float pixelsPerUnit = static_cast<float>(screenHeight) / (2 * camera->orthographicSize);
  const float cameraAngle = camera->transform()->eulerAngles().z;
  for (const Item& item : items) {
    const SpriteRenderer& r = *item.renderer;
    const Sprite& sprite = *r.sprite;
    const Transform& t = *r.transform();
    const Vector3 scale = t.lossyScale();
    const Vector2 size = sprite.size();
    // The size is kept positive; the sign of the scale goes into flipX and flipY.
    const float w = size.x * std::fabs(scale.x) * pixelsPerUnit, h = size.y * std::fabs(scale.y) * pixelsPerUnit;
    if (w < kEpsilon || h < kEpsilon) continue;
    const Vector3 at = camera->WorldToScreenPoint(t.position());
    QuadCommand q;
    q.texture = sprite.texture();
    q.source = SourceRect(sprite);
    q.flipX = scale.x < 0;
    q.flipY = scale.y < 0;
    const Vector2 pivot = sprite.pivot();
    // The sprite's pivot is a fraction from the bottom left, q.pivot is pixels from the top left.
    // With pivot.y 0.25 and h 100 it lies 75 down, or 25 when flipped, because mirroring moves it
    // to the other side.
    q.pivot = {(q.flipX ? 1 - pivot.x : pivot.x) * w, (q.flipY ? pivot.y : 1 - pivot.y) * h};
    // Places the corner so that the pivot lands on the object's position, which then stays put
    // under rotation.
    q.dest = {at.x - q.pivot.x, static_cast<float>(screenHeight) - at.y - q.pivot.y, w, h};
    q.angle = -SignedDegrees(t.eulerAngles().z - cameraAngle);
    q.color = ToRgba32(r.color);
    list.commands.emplace_back(std::move(q));
  }
}

// Alpha of the canvas groups on `t` and above it.
float GroupAlphaFrom(const Transform* t) {
  float alpha = 1;
  for (; t; t = t->parent())
    t->gameObject()->ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
      if (g->enabled()) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    });
  return alpha;
}

// A UTF-8 text cut to at most `limit` bytes without splitting a character.
std::string CutText(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte left out. If it is a continuation byte, the cut is inside a
  // character and moves back to its start: "abc" plus a two-byte character, cut at 4, gives "abc".
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Draws one canvas. It holds references to the list and the canvas, so it must not outlive them;
// AddCanvases uses it as a temporary.
class CanvasWalk {
 public:
  CanvasWalk(DrawList& list, const Canvas& canvas, int screenHeight)
      : list_(list), canvas_(canvas), screenHeight_(static_cast<float>(screenHeight)),
        scaleFactor_(canvas.scaleFactor()), canvasAngle_(canvas.transform()->eulerAngles().z) {}

  void Run() {
    const Transform* root = canvas_.transform();
    // Starts with the groups above the root, since Visit applies the root's own and would
    // otherwise count them twice.
    Visit(*root, GroupAlphaFrom(root->parent()), 1.0f);
  }

 private:
  // Adds an element's graphics before its children's, so children lie on top. Alpha and scale are
  // passed by value, so a change reaches descendants but not siblings. An inactive or fully
  // transparent element ends its whole branch.
  void Visit(const Transform& t, float groupAlpha, float scale) {
    const GameObject& go = *t.gameObject();
    if (!go.activeInHierarchy()) return;
    // The root's own scale is left out of the text scale. A disabled nested canvas gets no turn in
    // AddCanvases, so its content is drawn as part of this one.
    if (&t != canvas_.transform()) {
      // A canvas inside this one is drawn on its own turn.
      if (const auto* nested = go.GetComponent<Canvas>(); nested && nested->enabled()) return;
      // Only y is used, because a TextCommand has a single scale factor.
      scale *= t.localScale().y;
    }
    go.ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
      if (g->enabled()) groupAlpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    });
    if (groupAlpha <= 0) return;
    // An element without a RectTransform draws nothing itself, but its children are still visited.
    if (const auto* rt = go.GetComponent<RectTransform>()) {
      go.ForEachComponent<Graphic>([&](const Graphic* g) {
        if (!g->enabled()) return;
        if (const auto* image = dynamic_cast<const Image*>(g)) AddImage(*image, *rt, groupAlpha);
        else if (const auto* text = dynamic_cast<const Text*>(g)) AddText(*text, *rt, groupAlpha, scale);
      });
    }
    for (const Transform* child : t.children()) Visit(*child, groupAlpha, scale);
  }

  // The element's rectangle in window pixels, with the mirroring a negative scale gives.
  struct Placed {
    Rect rect;
    bool flipX = false, flipY = false;
  };
  Placed Place(const RectTransform& rt) const {
    Rect r = rt.GetScreenRect();
    Placed p;
    // A negative width means the rectangle extends left of x: x 100 with width -40 becomes x 60
    // with width 40, mirrored.
    if (r.width < 0) {
      r.x += r.width;
      r.width = -r.width;
      p.flipX = true;
    }
    if (r.height < 0) {
      r.y += r.height;
      r.height = -r.height;
      p.flipY = true;
    }
    // On a screen 600 high, y 100 with height 50 becomes a top edge at 450.
    p.rect = {r.x, screenHeight_ - (r.y + r.height), r.width, r.height};
    return p;
  }

  void AddImage(const Image& image, const RectTransform& rt, float groupAlpha) {
    const Rgba32 color = ToRgba32(image.color, groupAlpha);
    if (color.a == 0) return;
    const Placed placed = Place(rt);
    if (placed.rect.width < kEpsilon || placed.rect.height < kEpsilon) return;
    QuadCommand q;
    // Without a sprite the texture stays null, which means a solid rectangle. A sprite that is set
    // but not drawable shows nothing.
    if (image.sprite) {
      if (!Drawable(image.sprite)) return;
      q.texture = image.sprite->texture();
      q.source = SourceRect(*image.sprite);
    }
    q.dest = placed.rect;
    q.flipX = placed.flipX;
    q.flipY = placed.flipY;
    q.pivot = {(q.flipX ? 1 - rt.pivot.x : rt.pivot.x) * q.dest.width,
               (q.flipY ? rt.pivot.y : 1 - rt.pivot.y) * q.dest.height};
    // The canvas's own angle is subtracted, so only rotation relative to it shows.
    q.angle = -SignedDegrees(rt.transform()->eulerAngles().z - canvasAngle_);
    q.color = color;
    list_.commands.emplace_back(std::move(q));
  }

  void AddText(const Text& text, const RectTransform& rt, float groupAlpha, float scale) {
    if (text.text.empty() || text.fontSize <= 0) return;
    const Rgba32 color = ToRgba32(text.color, groupAlpha);
    if (color.a == 0) return;
    const Placed placed = Place(rt);
    // Text has no mirroring, so a negative scale only contributes its size.
    const float s = std::fabs(scale);
    if (placed.rect.width < kEpsilon || placed.rect.height < kEpsilon || s < kEpsilon) return;
    TextCommand c;
    c.text = CutText(text.text, kMaxDrawnTextBytes);
    // Font size 14 at a scale factor of 1.5 gives 21 pixels; the lower bound keeps tiny results
    // from rounding to 0.
    c.fontPixels = std::clamp(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scaleFactor_)), 1,
                              kMaxFontPixels);
    c.box = placed.rect;
    c.scale = s;
    c.alignment = text.alignment;
    c.rightToLeft = text.rightToLeft;
    c.color = color;
    list_.commands.emplace_back(std::move(c));
  }

  DrawList& list_;
  const Canvas& canvas_;
  float screenHeight_;
  float scaleFactor_;
  float canvasAngle_;
};

void AddCanvases(DrawList& list, int screenHeight) {
  thread_local std::vector<std::pair<const Canvas*, std::size_t>> canvases;  // with creation order
  canvases.clear();
  ForEachActive<Canvas>([&](const Canvas* c) {
    if (c->enabled()) canvases.emplace_back(c, canvases.size());
  });
  // Creation order settles ties, as for sprites.
  std::sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
    if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
    return a.second < b.second;
  });
  for (const auto& c : canvases) CanvasWalk(list, *c.first, screenHeight).Run();
}

}  // namespace

void BuildSceneDrawList(DrawList& list) {
  list.width = Screen::width();
  list.height = Screen::height();
  AddSprites(list, list.height);
  AddCanvases(list, list.height);
}

}  // namespace engine
