/*
 * Builds sprites that show a whole texture; the constructor just stores what Create works out.
 */
#include "engine/media/Sprite.h"

#include "engine/core/Log.h"
#include "engine/media/Texture.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  if (!texture) {
    Debug::LogError("Sprite: cannot create a sprite without a texture");
    return nullptr;
  }
  // Read before the texture is moved away below. A 200x100 texture comes out as 2x1 world units.
  const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  // Plain new, because make_shared cannot reach the private constructor.
  return std::shared_ptr<Sprite>(new Sprite(std::move(texture), whole, {0.5f, 0.5f}, kDefaultPixelsPerUnit));
}

}  // namespace engine
