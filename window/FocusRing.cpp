/*
 * Draws two nested frames around the focused control by appending plain quads to the frame's list.
 */
#include "window/FocusRing.h"

#include "engine/input/KeyboardFocus.h"

namespace window {
namespace {

// The top and bottom strips run over the corners and the side strips fit between them, so the
// strips do not overlap even where the colour is translucent.
void Frame(engine::DrawList& list, engine::Rect r, float width, engine::Rgba32 color) {
  const engine::Rect sides[] = {{r.x - width, r.y - width, r.width + 2 * width, width},
                                {r.x - width, r.y + r.height, r.width + 2 * width, width},
                                {r.x - width, r.y, width, r.height},
                                {r.x + r.width, r.y, width, r.height}};
  for (const engine::Rect& side : sides) {
    engine::QuadCommand q;
    q.dest = side;
    q.color = color;
    list.commands.emplace_back(std::move(q));
  }
}

}  // namespace

void AppendFocusRing(engine::DrawList& list) {
  const auto ring = engine::KeyboardFocus::ringRect();
  if (!ring) return;
  // Screen rectangles have their origin at the bottom left; the window's at the top left.
  const engine::Rect r{ring->x, static_cast<float>(list.height) - ring->y - ring->height, ring->width, ring->height};
  // This frame covers 4 to 9 pixels outside the control and the next one 9 to 12, so they touch
  // without a gap.
  Frame(list, {r.x - 4, r.y - 4, r.width + 8, r.height + 8}, 5, {255, 214, 0, 255});
  Frame(list, {r.x - 9, r.y - 9, r.width + 18, r.height + 18}, 3, {20, 20, 20, 255});
}

}  // namespace window
