#pragma once
// What the window draws over the app: the current toast and the in-app browser's stand-in, a page card with
// the page's title and address and a close control. The app feeds it through these functions (each read
// once a frame, none required); the window calls closePage when the close control is pressed and backKey for
// the back key while a card shows, between frames, never from inside the reads.
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/Rect.h"

namespace engine {
struct DrawList;
}

namespace window {

struct PageCard {
  std::string title;
  std::string address;
};

struct WindowOverlays {
  std::function<std::optional<std::string>()> toast;
  std::function<std::optional<PageCard>()> page;
  std::function<void()> closePage;
  std::function<void()> backKey;
};

// Where the card's parts sit on a screen of the given size (window pixels, origin top left).
struct PageCardLayout {
  engine::Rect bar, title, close, address;
  static PageCardLayout For(int width, int height);
};

// Longest toast, title or address drawn; the rest is cut.
inline constexpr std::size_t kMaxOverlayTextBytes = 2048;

// Appends the overlays that show now to `list` (whose size is the screen's).
void AppendOverlays(engine::DrawList& list, const std::optional<std::string>& toast, const std::optional<PageCard>& page);

}  // namespace window
