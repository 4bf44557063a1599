#pragma once
// Draws the engine's draw lists on an SDL renderer: textures from the texture cache, labels from the text
// renderer, solid rectangles as fills. A list laid out for another size than the output (the app turned the
// screen during the frame) is fitted into the output with bars.
#include "engine/render/Renderer.h"
#include "window/ScaledCopies.h"
#include "window/TextureCache.h"
#include "window/text/TextRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace window {

class FontSet;

class SdlRenderer final : public engine::Renderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, FontSet& fonts);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void Draw(const engine::DrawList& list) override;

  // Back to the whole output at scale 1 (reading pixels reads the viewport only).
  void ResetView();
  // The SDL renderer is about to go (lost device, new output): every copy made on it is freed now.
  void Drop();
  // Draws on a new SDL renderer from here on.
  void Use(SDL_Renderer* renderer);

  // Where the last list went in the output: offset and scale (0, 0, 1 when it filled the output).
  struct Fit {
    float x = 0, y = 0, scale = 1;
  };
  Fit fit() const { return fit_; }

  SDL_Renderer* sdl() const { return renderer_; }
  TextureCache& textures() { return textures_; }
  TextRenderer& text() { return text_; }
  ScaledCopies& scaled() { return scaled_; }

 private:
  void DrawQuad(const engine::QuadCommand& q);
  void DrawText(const engine::TextCommand& t);
  SDL_Texture* White();
  void Detect();

  SDL_Renderer* renderer_;
  bool software_ = false;  // SDL's software renderer: smoothing is costly, so scaled copies are kept
  TextureCache textures_;
  ScaledCopies scaled_;
  TextRenderer text_;
  SDL_Texture* white_ = nullptr;  // 1 x 1, for turned solid rectangles
  Fit fit_;
};

}  // namespace window
