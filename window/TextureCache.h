#pragma once
// The renderer's copies of engine textures: uploaded once per texture and picture (Texture::version), kept by
// identity with a weak reference, so a copy goes when its owner releases the texture (checked each frame) or
// when it has not been drawn for a while, and all go together when the renderer does.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/media/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Texture;
}

namespace window {

class TextureCache {
 public:
  static constexpr std::uint64_t kKeepFrames = 600;

  struct Uploaded {
    SDL_Texture* texture = nullptr;
    bool opaque = false;  // every pixel has full alpha: drawn without blending when not faded
    bool uniform = false;  // every pixel is `colour`
    engine::Rgba32 colour;
  };

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The copy of `texture` on `renderer`, made or refreshed if needed; no texture on failure (logged).
  Uploaded Get(SDL_Renderer* renderer, const std::shared_ptr<const engine::Texture>& texture);
  void EndFrame();
  void Clear();

  std::size_t size() const { return entries_.size(); }
  std::uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<const engine::Texture> owner;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    Uploaded uploaded;
    std::uint64_t lastUsed = 0;
  };
  bool Upload(SDL_Renderer* renderer, const engine::Texture& texture, Entry& entry);

  std::unordered_map<const engine::Texture*, Entry> entries_;
  std::uint64_t frame_ = 1;
  std::uint64_t uploads_ = 0;
};

}  // namespace window
