#pragma once
// A picture cut from a texture: the part of the texture it shows (in pixels), the point it is placed by and
// how many texture pixels make one world unit.
#include <memory>

#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine {

class Texture;

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // A sprite of the whole texture, placed by its centre. Null, with a log line, without a texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // In texture pixels.
  const Rect& rect() const { return rect_; }
  // In [0, 1] of the rect; (0.5, 0.5) is the centre.
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Width and height in world units.
  Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
