#pragma once
// Turns labels into line textures with SDL_ttf (HarfBuzz shaping, one run at a time in its own direction and
// script) and keeps them: a block is keyed by its text, font size, wrap width and direction (not colour:
// lines are white and tinted when drawn), so a frame that shows the same labels shapes nothing. Blocks not
// drawn for a while are freed; so is everything when the renderer goes away.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "window/text/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace window {

class FontSet;

class TextRenderer {
 public:
  // Blocks not drawn for this many frames are freed; past kMaxBlocks the least recently drawn go first.
  static constexpr std::uint64_t kKeepFrames = 300;
  static constexpr std::size_t kMaxBlocks = 1024;
  // Longest line texture; a line past it is cut (no renderer takes wider textures everywhere).
  static constexpr int kMaxLinePixels = 8192;

  struct Line {
    SDL_Texture* texture = nullptr;  // none for an empty line
    int width = 0;
    int height = 0;
  };
  struct Block {
    std::vector<Line> lines;
    int lineHeight = 0;
    std::uint64_t lastUsed = 0;
  };

  explicit TextRenderer(FontSet& fonts) : fonts_(fonts) {}
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Null when no font could be opened. The block stays valid until EndFrame or Clear.
  const Block* Get(SDL_Renderer* renderer, const std::string& text, int pixels, int wrapWidth, bool rightToLeft);
  void EndFrame();
  void Clear();

  // Calls into the shaper (measuring or rendering a run) since start: flat in a steady frame.
  std::uint64_t shapingCalls() const { return shapingCalls_; }
  std::size_t blocks() const { return blocks_.size(); }

 private:
  struct Key {
    std::string text;
    int pixels;
    int wrapWidth;
    bool rightToLeft;
    friend bool operator==(const Key&, const Key&) = default;
  };
  // The same key over a label's text as it stands: a steady frame looks its labels up without copying them.
  struct KeyView {
    std::string_view text;
    int pixels;
    int wrapWidth;
    bool rightToLeft;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.pixels, k.wrapWidth, k.rightToLeft}); }
    std::size_t operator()(const KeyView& k) const;
  };
  struct KeyEqual {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.text, k.pixels, k.wrapWidth, k.rightToLeft}; }
    static const KeyView& View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyView x = View(a), y = View(b);
      return x.text == y.text && x.pixels == y.pixels && x.wrapWidth == y.wrapWidth && x.rightToLeft == y.rightToLeft;
    }
  };
  Block Make(SDL_Renderer* renderer, const Key& key);
  static void Free(Block& block);

  FontSet& fonts_;
  std::unordered_map<Key, Block, KeyHash, KeyEqual> blocks_;
  std::uint64_t frame_ = 1;
  std::uint64_t shapingCalls_ = 0;
};

}  // namespace window
