/*
 * Maps engine textures to SDL textures, keyed by address. Get finds or adds the entry, stamps it
 * with the current frame and has Upload refill it when it is new or its version differs. EndFrame
 * drops entries whose owner is gone or that went undrawn too long, then advances the frame count.
 * The cache owns the SDL textures, so a pointer from Get must not be kept past a later Get,
 * EndFrame or Clear.
 */
#include "window/TextureCache.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/media/Texture.h"

namespace window {

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [key, e] : entries_)
    if (e.uploaded.texture) SDL_DestroyTexture(e.uploaded.texture);
  entries_.clear();
}

bool TextureCache::Upload(SDL_Renderer* renderer, const engine::Texture& texture, Entry& e) {
  // A new picture of the same size reuses the SDL texture; only another size needs a new one.
  if (!e.uploaded.texture || e.width != texture.width() || e.height != texture.height()) {
    if (e.uploaded.texture) SDL_DestroyTexture(e.uploaded.texture);
    e.uploaded.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           texture.width(), texture.height());
    if (!e.uploaded.texture) {
      engine::Debug::LogError("Renderer: cannot make a " + std::to_string(texture.width()) + "x" +
                              std::to_string(texture.height()) + " texture: " + SDL_GetError());
      return false;
    }
    e.width = texture.width();
    e.height = texture.height();
  }
  const auto pixels = texture.pixels();
  if (SDL_UpdateTexture(e.uploaded.texture, nullptr, pixels.data(), texture.width() * 4) != 0) {
    engine::Debug::LogError(std::string("Renderer: cannot upload a texture: ") + SDL_GetError());
    return false;
  }
  bool opaque = true;
  for (std::size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 255;
  e.uploaded.opaque = opaque;
  // A picture of one colour (a dimming panel, say) can be drawn as a fill, which SDL's software renderer
  // blends at about twice the speed of a picture.
  bool uniform = pixels.size() >= 4;
  // Each byte is held against the same channel of the first pixel: byte 6 against byte 2, both
  // blue.
  for (std::size_t i = 4; i < pixels.size() && uniform; ++i) uniform = pixels[i] == pixels[i % 4];
  e.uploaded.uniform = uniform;
  if (uniform) e.uploaded.colour = {pixels[0], pixels[1], pixels[2], pixels[3]};
  SDL_SetTextureBlendMode(e.uploaded.texture, SDL_BLENDMODE_BLEND);
  e.version = texture.version();
  ++uploads_;
  return true;
}

TextureCache::Uploaded TextureCache::Get(SDL_Renderer* renderer, const std::shared_ptr<const engine::Texture>& texture) {
  if (!texture || texture->empty()) return {};
  auto [it, fresh] = entries_.try_emplace(texture.get());
  Entry& e = it->second;
  // The same address may hold a new texture once the old one has gone.
  if (!fresh && (e.owner.expired() || e.owner.lock() != texture)) {
    if (e.uploaded.texture) SDL_DestroyTexture(e.uploaded.texture);
    e = Entry{};
    fresh = true;
  }
  if (fresh) e.owner = texture;
  e.lastUsed = frame_;
  // A failed upload removes the entry, so the next Get starts afresh and tries again.
  if ((fresh || e.version != texture->version()) && !Upload(renderer, *texture, e)) {
    if (e.uploaded.texture) SDL_DestroyTexture(e.uploaded.texture);
    entries_.erase(it);
    return {};
  }
  return e.uploaded;
}

void TextureCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    // An entry last drawn in frame 1 survives while frame_ is at most 600 and goes at the end of
    // frame 601.
    if (!e.owner.expired() && frame_ - e.lastUsed < kKeepFrames) {
      ++it;
      continue;
    }
    if (e.uploaded.texture) SDL_DestroyTexture(e.uploaded.texture);
    it = entries_.erase(it);
  }
  ++frame_;
}

}  // namespace window
