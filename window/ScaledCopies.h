#pragma once
// For SDL's software renderer: pictures drawn at a size other than their own are smoothed once into a copy
// of that size and blitted from then on, instead of being filtered again in every frame (which is most of a
// software frame). A copy is made once the same size has been asked for in two frames running (so a picture
// that grows or shrinks each frame is drawn directly), and goes when it has not been drawn for a while, when
// the picture changes or past a memory budget.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/ui/Rect.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Texture;
}

namespace window {

class ScaledCopies {
 public:
  static constexpr std::uint64_t kKeepFrames = 120;
  static constexpr std::size_t kBudgetBytes = 96u << 20;
  static constexpr int kMaxSide = 4096;

  ScaledCopies() = default;
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // A copy of `source` (texture pixels, origin top left) at width x height, or none yet (draw directly).
  SDL_Texture* Get(SDL_Renderer* renderer, const std::shared_ptr<const engine::Texture>& texture,
                   const engine::Rect& source, int width, int height);
  void EndFrame();
  void Clear();

  // Copies made and kept.
  std::size_t size() const;

 private:
  struct Key {
    const engine::Texture* texture;
    int sx, sy, sw, sh, width, height;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Copy {
    std::weak_ptr<const engine::Texture> owner;
    std::uint64_t version = 0;
    SDL_Texture* texture = nullptr;  // none until asked for in two frames running
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
  };
  SDL_Texture* Make(SDL_Renderer* renderer, const engine::Texture& texture, const Key& key);
  void Free(Copy& c);

  std::unordered_map<Key, Copy, KeyHash> copies_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 1;
};

}  // namespace window
