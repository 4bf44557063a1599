#pragma once
// What one frame shows, as a renderer needs it: pictures and solid rectangles placed in window pixels (origin
// top left, y down) and text boxes, in drawing order. Built from the scene by SceneDraw, plus overlays; a
// renderer turns it into pixels and never looks at the scene itself.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/media/Texture.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

// A texture part (or, without a texture, a solid colour) stretched over `dest`, turned `angle` degrees
// clockwise about `pivot`, mirrored on request, tinted by `color` (alpha included).
struct QuadCommand {
  std::shared_ptr<const Texture> texture;
  Rect source;          // texture pixels, origin top left
  Rect dest;            // window pixels: x, y is the top-left corner
  float angle = 0;      // degrees, clockwise on screen
  Vector2 pivot;        // inside dest, from its top-left corner
  bool flipX = false, flipY = false;
  Rgba32 color{255, 255, 255, 255};
};

// A label: laid out (wrapped) at `fontPixels` in a box of `box.width / scale` pixels, then drawn `scale` times
// larger, so a label in a scaling button keeps its lines while it grows.
struct TextCommand {
  std::string text;
  int fontPixels = 14;
  Rect box;  // window pixels, after scaling
  float scale = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool rightToLeft = false;
  Rgba32 color{0, 0, 0, 255};
};

using DrawCommand = std::variant<QuadCommand, TextCommand>;

struct DrawList {
  int width = 0, height = 0;  // the screen this was laid out for
  Rgba32 clear{0, 0, 0, 255};
  std::vector<DrawCommand> commands;

  void Clear() { commands.clear(); }
};

// A colour of the scene (0..1 floats) as 8-bit channels, with an extra alpha factor (canvas groups).
Rgba32 ToRgba32(const Color& color, float alphaFactor = 1.0f);

}  // namespace engine
