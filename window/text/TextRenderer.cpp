/*
 * Get looks a label up in blocks_ and calls Make only on a miss; Make lays the text out, renders
 * each run to a surface and joins a line's surfaces into one texture. Get stamps the block with
 * frame_, and EndFrame, meant to follow a frame's draws, evicts by that stamp and then advances
 * the counter. A Block does not free its textures by itself, so Free must run before an entry is
 * erased.
 */
#include "window/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "window/text/FontSet.h"

namespace window {
namespace {

// Direction and script are state kept on the font, so they are set before each measurement or
// rendering; otherwise a run would be shaped with the previous run's settings.
void SetDirection(TTF_Font* font, bool rightToLeft) {
  TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, rightToLeft ? "Arab" : "Latn");
}

}  // namespace

// The Key overload forwards here, so a stored key and a view with equal fields hash alike, which
// lookup without a copy depends on.
std::size_t TextRenderer::KeyHash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  h ^= std::hash<int>{}(k.pixels) + 0x9e3779b9 + (h << 6) + (h >> 2);
  h ^= std::hash<int>{}(k.wrapWidth) + 0x9e3779b9 + (h << 6) + (h >> 2);
  return h ^ (k.rightToLeft ? 0x51ed27u : 0u);
}

TextRenderer::~TextRenderer() { Clear(); }

void TextRenderer::Free(Block& block) {
  for (Line& l : block.lines)
    if (l.texture) SDL_DestroyTexture(l.texture);
  block.lines.clear();
}

// SDL destroys textures along with their renderer, so this must run while that renderer still
// exists.
void TextRenderer::Clear() {
  for (auto& [key, block] : blocks_) Free(block);
  blocks_.clear();
}

const TextRenderer::Block* TextRenderer::Get(SDL_Renderer* renderer, const std::string& text, int pixels,
                                             int wrapWidth, bool rightToLeft) {
  if (auto it = blocks_.find(KeyView{text, pixels, wrapWidth, rightToLeft}); it != blocks_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  // Make uses the font unchecked and relies on this test. Nothing is cached on failure, so the
  // next call tries again.
  if (!fonts_.At(pixels)) return nullptr;
  Key key{text, pixels, wrapWidth, rightToLeft};
  Block block = Make(renderer, key);
  block.lastUsed = frame_;
  // Growing an unordered_map does not move its elements, so pointers returned earlier in the frame
  // survive this insertion.
  return &blocks_.emplace(std::move(key), std::move(block)).first->second;
}

TextRenderer::Block TextRenderer::Make(SDL_Renderer* renderer, const Key& key) {
  TTF_Font* font = fonts_.At(key.pixels);
  Block block;
  block.lineHeight = TTF_FontLineSkip(font);
  const MeasureRun measure = [&](const std::string& run, bool rtl) {
    SetDirection(font, rtl);
    ++shapingCalls_;
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, run.c_str(), &w, &h) == 0 ? w : 0;
  };
  const SDL_Color white{255, 255, 255, 255};
  for (const LayoutLine& line : LayOutText(key.text, key.rightToLeft, key.wrapWidth, measure)) {
    std::vector<SDL_Surface*> runs;
    int width = 0;
    for (const LayoutRun& run : line.runs) {
      SetDirection(font, run.rightToLeft);
      ++shapingCalls_;
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), white);
      if (!s) continue;  // nothing visible (only spaces) or a font failure
      runs.push_back(s);
      width += s->w;
    }
    Line out;
    out.height = TTF_FontHeight(font);
    // Runs of 5000 and 4000 pixels add up to 9000, so the texture is 8192 wide and the blit clips
    // the last 808 pixels.
    out.width = std::min(width, kMaxLinePixels);
    if (out.width > 0 && out.height > 0) {
      SDL_Surface* composed = SDL_CreateRGBSurfaceWithFormat(0, out.width, out.height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (composed) {
        // Transparent white underneath, copied over run by run: lines stay white with the glyphs' alpha.
        SDL_FillRect(composed, nullptr, SDL_MapRGBA(composed->format, 255, 255, 255, 0));
        int x = 0;
        for (SDL_Surface* s : runs) {
          SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
          SDL_Rect at{x, 0, s->w, s->h};
          SDL_BlitSurface(s, nullptr, composed, &at);
          x += s->w;
        }
        out.texture = SDL_CreateTextureFromSurface(renderer, composed);
        if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(composed);
      }
      if (!out.texture) engine::Debug::LogWarning(std::string("Text: cannot make a line texture: ") + SDL_GetError());
    }
    for (SDL_Surface* s : runs) SDL_FreeSurface(s);
    // A line without a texture is still added, so blank lines keep their place and height.
    block.lines.push_back(out);
  }
  return block;
}

void TextRenderer::EndFrame() {
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    // A block last drawn in frame 10 stays through frame 309 and is freed at the end of frame 310.
    if (frame_ - it->second.lastUsed < kKeepFrames) {
      ++it;
      continue;
    }
    Free(it->second);
    it = blocks_.erase(it);
  }
  if (blocks_.size() > kMaxBlocks) {
    std::vector<std::pair<std::uint64_t, const Key*>> byAge;
    for (auto& [key, block] : blocks_) byAge.emplace_back(block.lastUsed, &key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Keys are copied out first, so no pointer into the map is used once erasing starts.
    std::vector<Key> drop;
    for (std::size_t i = 0; i < blocks_.size() - kMaxBlocks; ++i) drop.push_back(*byAge[i].second);
    for (const Key& k : drop) {
      auto it = blocks_.find(k);
      Free(it->second);
      blocks_.erase(it);
    }
  }
  ++frame_;
}

}  // namespace window
