/*
 * Keeps smoothed, resized copies of pictures as SDL textures, keyed by picture, source area and
 * target size. Get records a request even when it returns null, and that record lets a later
 * request make the copy. EndFrame must run once after a frame's requests: it drops stale entries
 * and advances the counter that Get compares with. bytes_ is the sum of the live copies' sizes,
 * kept right by Get and Free.
 */
#include "window/ScaledCopies.h"

#include <SDL.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/media/Texture.h"

namespace window {

std::size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>{}(k.texture);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.width, k.height}) h = h * 1000003u ^ std::hash<int>{}(v);
  return h;
}

// SDL destroys a renderer's textures along with it, so the copies must be cleared while their
// renderer still exists.
ScaledCopies::~ScaledCopies() { Clear(); }

std::size_t ScaledCopies::size() const {
  std::size_t n = 0;
  // Entries without a texture are only records of a request and are not counted.
  for (const auto& [key, c] : copies_) n += c.texture != nullptr;
  return n;
}

// The entry itself stays in the map, so Get can refill it; callers that want it gone erase it
// afterwards.
void ScaledCopies::Free(Copy& c) {
  if (c.texture) SDL_DestroyTexture(c.texture);
  c.texture = nullptr;
  bytes_ -= c.bytes;
  c.bytes = 0;
}

void ScaledCopies::Clear() {
  for (auto& [key, c] : copies_) Free(c);
  copies_.clear();
}

// The first surface borrows the picture's pixels without copying them, so it must not outlive this
// call; it is only read, which makes the const_cast acceptable. Null is returned if a step fails,
// and both surfaces are freed either way.
SDL_Texture* ScaledCopies::Make(SDL_Renderer* renderer, const engine::Texture& texture, const Key& key) {
  // The engine's pixels are R, G, B, A bytes: SDL's RGBA32.
  SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.pixels().data()),
                                                          texture.width(), texture.height(), 32, texture.width() * 4,
                                                          SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* out = nullptr;
  if (whole && scaled) {
    SDL_Rect from{key.sx, key.sy, key.sw, key.sh};
    if (SDL_SoftStretchLinear(whole, &from, scaled, nullptr) == 0) out = SDL_CreateTextureFromSurface(renderer, scaled);
  }
  if (whole) SDL_FreeSurface(whole);
  if (scaled) SDL_FreeSurface(scaled);
  return out;
}

SDL_Texture* ScaledCopies::Get(SDL_Renderer* renderer, const std::shared_ptr<const engine::Texture>& texture,
                               const engine::Rect& source, int width, int height) {
  if (!texture || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  const Key key{texture.get(),
                static_cast<int>(std::lround(source.x)),
                static_cast<int>(std::lround(source.y)),
                static_cast<int>(std::lround(source.width)),
                static_cast<int>(std::lround(source.height)),
                width,
                height};
  if (key.sx < 0 || key.sy < 0 || key.sw <= 0 || key.sh <= 0 || key.sx + key.sw > texture->width() ||
      key.sy + key.sh > texture->height())
    return nullptr;
  auto [it, fresh] = copies_.try_emplace(key);
  Copy& c = it->second;
  // The key holds a bare address, which a new picture may get after an old one is freed. Comparing
  // the owner tells them apart, and the version tells when the same picture has changed.
  if (!fresh && (c.owner.lock() != texture || c.version != texture->version())) {
    Free(c);
    fresh = true;
  }
  // An entry last used in frame 7 passes in frame 8 but not in frame 9. This must be read before
  // lastUsed is overwritten below.
  const bool seenLastFrame = !fresh && c.lastUsed + 1 >= frame_;
  if (fresh) {
    c.owner = texture;
    c.version = texture->version();
  }
  c.lastUsed = frame_;
  if (c.texture) return c.texture;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  // Over budget, nothing is evicted: the caller draws directly until room appears. A 1920 x 1080
  // copy takes 8294400 bytes, so twelve fit.
  if (!seenLastFrame || bytes_ + bytes > kBudgetBytes) return nullptr;
  c.texture = Make(renderer, *texture, key);
  if (c.texture) {
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    c.bytes = bytes;
    bytes_ += bytes;
  }
  return c.texture;
}

void ScaledCopies::EndFrame() {
  for (auto it = copies_.begin(); it != copies_.end();) {
    Copy& c = it->second;
    // A copy last used in frame 10 goes at the end of frame 130, or sooner if its picture is gone.
    if (!c.owner.expired() && frame_ - c.lastUsed < kKeepFrames) {
      ++it;
      continue;
    }
    Free(c);
    it = copies_.erase(it);
  }
  ++frame_;
}

}  // namespace window
