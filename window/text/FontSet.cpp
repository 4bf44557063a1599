/*
 * Finds a font file and opens it through SDL_ttf at each pixel size requested, keeping the handles
 * in a list ordered by last use. The set owns the handles: a later At with a new size may close
 * one returned earlier, so callers should ask again rather than store the pointer.
 */
#include "window/text/FontSet.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace window {
namespace {
// In order of preference; every one has Persian and Latin letters.
constexpr const char* kInstalledFonts[] = {
    "/usr/share/fonts/truetype/freefarsi/FreeFarsi.ttf",
    "/usr/share/fonts/truetype/farsiweb/nazli.ttf",
    "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf",
};

bool IsFile(const std::filesystem::path& p) {
  // The error_code overload reports a failed lookup as false instead of throwing.
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}
}  // namespace

std::filesystem::path FontSet::FindDefault() {
  // A variable that names no regular file is passed over, and the installed fonts are tried.
  if (const char* env = std::getenv("STORYBOOK_FONT"); env && IsFile(env)) return env;
  for (const char* f : kInstalledFonts)
    if (IsFile(f)) return f;
  return {};
}

FontSet::FontSet(std::filesystem::path file) : file_(std::move(file)) {}

FontSet::~FontSet() {
  for (const Open& o : open_) TTF_CloseFont(o.font);
}

TTF_Font* FontSet::At(int pixels) {
  for (auto it = open_.begin(); it != open_.end(); ++it)
    if (it->pixels == pixels) {
      // Splicing relinks the node without copying it, so `it` stays valid for the return.
      open_.splice(open_.begin(), open_, it);
      return it->font;
    }
  // After one failure no new size is tried, but sizes already open are still served above.
  if (failed_) return nullptr;
  TTF_Font* font = TTF_OpenFont(file_.c_str(), pixels);
  if (!font) {
    engine::Debug::LogError("Text: cannot open the font " + file_.string() + " (" + TTF_GetError() +
                            "); labels are not drawn");
    failed_ = true;
    return nullptr;
  }
  open_.push_front({pixels, font});
  // The new font sits at the front, so the one closed at the back is never the one returned.
  if (open_.size() > kMaxOpenSizes) {
    TTF_CloseFont(open_.back().font);
    open_.pop_back();
  }
  return font;
}

}  // namespace window
