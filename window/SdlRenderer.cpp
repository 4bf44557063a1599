/*
 * Paints a draw list with an SDL renderer, scaled to fit the output and centred between black
 * bars. Draw sets up the view, then sends the commands in list order to DrawQuad or DrawText.
 * Pictures come from textures_, resized copies for the software renderer from scaled_, and
 * laid-out text from text_. What these hold belongs to the current renderer, so Use empties them
 * before it switches. SDL keeps colours, blend modes and the view between calls, so they are set
 * anew before they matter.
 */
#include "window/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "window/text/FontSet.h"

namespace window {

// Text anchors count left to right, then top to bottom.
static_assert(static_cast<int>(engine::TextAnchor::MiddleRight) == 5 &&
              static_cast<int>(engine::TextAnchor::LowerLeft) == 6);

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), text_(fonts) { Detect(); }

// Decides whether DrawQuad takes its software path. Without a renderer, or when SDL gives no
// information, the answer is false.
void SdlRenderer::Detect() {
  SDL_RendererInfo info{};
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && SDL_strcmp(info.name, "software") == 0;
}

SdlRenderer::~SdlRenderer() { Drop(); }

void SdlRenderer::ResetView() {
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlRenderer::Drop() {
  textures_.Clear();
  scaled_.Clear();
  text_.Clear();
  if (white_) SDL_DestroyTexture(white_);
  white_ = nullptr;
}

// The order matters: the textures were made by the old renderer and have to go before it is
// replaced, and Detect has to look at the new one.
void SdlRenderer::Use(SDL_Renderer* renderer) {
  Drop();
  renderer_ = renderer;
  Detect();
}

// One white pixel, made on first need, takes a quad's colour through the colour mod. DrawQuad
// needs it for turned plain quads, as SDL's rectangle fill cannot rotate. If creation fails, the
// next call tries again.
SDL_Texture* SdlRenderer::White() {
  if (!white_) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
      // With all bits set, the order of the colour bytes makes no difference.
      const Uint32 pixel = 0xFFFFFFFF;
      SDL_UpdateTexture(white_, nullptr, &pixel, 4);
      SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
  }
  return white_;
}

void SdlRenderer::Draw(const engine::DrawList& list) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // The scale and viewport of the last frame are still set on the renderer and would shift this
  // one.
  ResetView();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  fit_ = Fit{};
  // With equal sizes fit_ keeps its default and the view stays unscaled.
  if (list.width > 0 && list.height > 0 && outW > 0 && outH > 0 && (list.width != outW || list.height != outH)) {
    // The smaller ratio makes the whole list fit. A 1280 x 720 list on 1920 x 1200 gets s = 1.5
    // and bars of 60 pixels above and below; the viewport's y is then 60 / 1.5 = 40.
    const float s = std::min(static_cast<float>(outW) / static_cast<float>(list.width),
                             static_cast<float>(outH) / static_cast<float>(list.height));
    fit_ = {(static_cast<float>(outW) - static_cast<float>(list.width) * s) / 2,
            (static_cast<float>(outH) - static_cast<float>(list.height) * s) / 2, s};
    // The viewport is given in scaled units once a scale is set.
    SDL_RenderSetScale(renderer_, s, s);
    const SDL_Rect viewport{static_cast<int>(std::lround(fit_.x / s)), static_cast<int>(std::lround(fit_.y / s)),
                            list.width, list.height};
    SDL_RenderSetViewport(renderer_, &viewport);
  }
  if (list.width > 0 && list.height > 0) {
    // The clear colour fills the list's area only; bars stay black.
    const SDL_Rect all{0, 0, list.width, list.height};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, list.clear.r, list.clear.g, list.clear.b, 255);
    SDL_RenderFillRect(renderer_, &all);
  }
  for (const engine::DrawCommand& c : list.commands) {
    if (const auto* q = std::get_if<engine::QuadCommand>(&c)) DrawQuad(*q);
    else DrawText(std::get<engine::TextCommand>(c));
  }
  // This comes after the last command, since ending the frame may destroy copies. It must happen
  // once per Draw, because scaled_ counts frames here to tell steady sizes from changing ones.
  textures_.EndFrame();
  scaled_.EndFrame();
  text_.EndFrame();
}

void SdlRenderer::DrawQuad(const engine::QuadCommand& q) {
  if (q.color.a == 0) return;
  const SDL_FRect dest{q.dest.x, q.dest.y, q.dest.width, q.dest.height};
  // Angles are in degrees; up to a hundredth of one the quad counts as upright and may take the
  // cheaper paths.
  const bool turned = std::fabs(q.angle) > 0.01f;
  SDL_Texture* texture = nullptr;
  SDL_Rect source{};
  bool opaque = false;
  if (q.texture) {
    const TextureCache::Uploaded up = textures_.Get(renderer_, q.texture);
    // A picture that could not be uploaded is left out; the rest of the list is still drawn.
    if (!up.texture) return;
    texture = up.texture;
    opaque = up.opaque;
    if (up.uniform && !turned) {
      // Stretched or mirrored, a picture of one colour is a rectangle of that colour.
      const auto mod = [](std::uint8_t a, std::uint8_t b) {
        // Multiplies two channels as fractions of 255, rounded to the nearest: 200 and 128 give
        // 25727 / 255 = 100. A factor of 255 leaves the other value as it is.
        return static_cast<std::uint8_t>((static_cast<int>(a) * b + 127) / 255);
      };
      const std::uint8_t alpha = mod(up.colour.a, q.color.a);
      if (alpha == 0) return;
      // At full alpha the fill just overwrites, which gives the same pixels as blending without
      // reading the old ones.
      SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, mod(up.colour.r, q.color.r), mod(up.colour.g, q.color.g),
                             mod(up.colour.b, q.color.b), alpha);
      SDL_RenderFillRectF(renderer_, &dest);
      return;
    }
    // In software, smoothing every frame costs more than the frame may: steady sizes get smoothed copies
    // (below), a picture changing size each frame is drawn unsmoothed while it moves.
    if (software_) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    source = {static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
              static_cast<int>(std::lround(q.source.width)), static_cast<int>(std::lround(q.source.height))};
  } else if (!turned) {
    SDL_SetRenderDrawBlendMode(renderer_, q.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
    SDL_RenderFillRectF(renderer_, &dest);
    return;
  } else {
    texture = White();
    if (!texture) return;
    source = {0, 0, 1, 1};
  }
  // The mods stay on the texture, which other quads may share, so they are set for this quad even
  // when it is plain white.
  SDL_SetTextureColorMod(texture, q.color.r, q.color.g, q.color.b);
  SDL_SetTextureAlphaMod(texture, q.color.a);
  // An opaque picture drawn at full alpha needs no blending, which is most of a software frame.
  SDL_SetTextureBlendMode(texture, opaque && q.color.a == 255 && !turned ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
  // The smoothed copies are drawn with a plain blit, so turned and mirrored quads go on to the
  // general path below.
  if (software_ && q.texture && !turned && flip == 0) {
    const SDL_Rect at{static_cast<int>(std::lround(dest.x)), static_cast<int>(std::lround(dest.y)),
                      static_cast<int>(std::lround(dest.w)), static_cast<int>(std::lround(dest.h))};
    // At its own size a picture needs no smoothing, and a copy would only take memory.
    if (at.w != source.w || at.h != source.h) {
      // Null means the size is new or still changing, the budget is full or the copy failed; the
      // quad then falls through to the direct draw.
      if (SDL_Texture* copy = scaled_.Get(renderer_, q.texture, q.source, at.w, at.h)) {
        // The copy is a texture of its own, so the settings made above on the original do not
        // reach it.
        SDL_SetTextureColorMod(copy, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(copy, q.color.a);
        SDL_SetTextureBlendMode(copy, opaque && q.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, copy, nullptr, &at);
        return;
      }
    }
  }
  if (!turned && flip == 0) {
    SDL_RenderCopyF(renderer_, texture, &source, &dest);
  } else {
    // SDL measures this point from the top left corner of dest, not from that of the window.
    const SDL_FPoint center{q.pivot.x, q.pivot.y};
    SDL_RenderCopyExF(renderer_, texture, &source, &dest, q.angle, &center, static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlRenderer::DrawText(const engine::TextCommand& t) {
  if (t.color.a == 0 || t.scale <= 0) return;
  // Text is laid out unscaled, so the wrap width is scaled back: a box 300 wide at scale 1.5 wraps
  // at 200. The test above keeps the division from meeting a zero scale.
  const int wrap = static_cast<int>(std::lround(t.box.width / t.scale));
  const TextRenderer::Block* block = text_.Get(renderer_, t.text, t.fontPixels, wrap, t.rightToLeft);
  if (!block || block->lines.empty()) return;
  const float lineHeight = static_cast<float>(block->lineHeight) * t.scale;
  // The last line counts with its own height, not the line step. Three lines with a step of 20 and
  // a last height of 24 make 64 at scale 1.
  const float total = lineHeight * static_cast<float>(block->lines.size() - 1) +
                      static_cast<float>(block->lines.back().height) * t.scale;
  // MiddleRight is 5, which gives column 2 and row 1. The static_assert at the top guards this
  // numbering, so a reordered enum stops the build.
  const int column = static_cast<int>(t.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(t.alignment) / 3;     // upper, middle, lower
  float y = t.box.y;
  // Text taller than its box gives a negative offset and sticks out equally above and below.
  if (row == 1) y = t.box.y + (t.box.height - total) / 2;
  else if (row == 2) y = t.box.y + t.box.height - total;
  for (const TextRenderer::Line& line : block->lines) {
    // A line without a texture draws nothing but still moves y on, so empty lines keep their
    // space.
    if (line.texture) {
      const float w = static_cast<float>(line.width) * t.scale, h = static_cast<float>(line.height) * t.scale;
      float x = t.box.x;
      if (column == 1) x = t.box.x + (t.box.width - w) / 2;
      else if (column == 2) x = t.box.x + t.box.width - w;
      // Only the position is rounded, so glyphs do not start between pixels at scale 1; the size
      // stays exact.
      const SDL_FRect dest{std::round(x), std::round(y), w, h};
      SDL_SetTextureColorMod(line.texture, t.color.r, t.color.g, t.color.b);
      SDL_SetTextureAlphaMod(line.texture, t.color.a);
      SDL_RenderCopyF(renderer_, line.texture, nullptr, &dest);
    }
    y += lineHeight;
  }
}

}  // namespace window
