#pragma once
// One font file opened at each pixel size the frame asks for (a few sizes stay open; the least recently used
// one closes past the limit). The file holds both Persian and Latin letters.
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace window {

class FontSet {
 public:
  static constexpr std::size_t kMaxOpenSizes = 24;

  // The font the window uses: $STORYBOOK_FONT when it names a readable file, else the first installed of
  // the Persian-capable fonts the project installs; empty when none is there.
  static std::filesystem::path FindDefault();

  explicit FontSet(std::filesystem::path file);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Null when the file cannot be opened (logged once).
  TTF_Font* At(int pixels);
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Open {
    int pixels;
    TTF_Font* font;
  };
  std::filesystem::path file_;
  std::list<Open> open_;  // most recently used first
  bool failed_ = false;
};

}  // namespace window
