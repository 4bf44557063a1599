#pragma once
// What the window draws over the app: the current toast and the in-app browser's stand-in, a page card with
// the page's title and address and a close control. The app feeds it through these functions (each read
// once a frame, none required); the window calls closePage when the close control is pressed and backKey for
// the back key while a card shows, between frames, never from inside the reads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {
struct DrawList;
}

namespace window {

struct PageCard {
  std::string title;
  std::string address;
};

// A full-screen ad of a simulated network: a plain placeholder with its countdown and a close control.
struct AdPlaceholder {
  std::string network;
  double secondsLeft = 0;
  bool closeEnabled = false;
};

// A banner strip of a simulated network, at an edge and side of the screen; its size in screen points.
struct BannerStrip {
  enum class Edge { Top, Center, Bottom } edge = Edge::Bottom;
  enum class Side { Left, Center, Right } side = Side::Center;
  int width = 320, height = 50;
  std::string network;
};

// A web view in its rectangle (window pixels, origin top left): the page's latest picture when the browser
// sends one, else a card with its address.
struct WebViewCard {
  engine::Rect rect;
  std::string address;
  std::shared_ptr<const engine::Texture> picture;
};

enum class WebViewPointer { Down, Move, Up };

struct WindowOverlays {
  std::function<std::optional<std::string>()> toast;
  std::function<std::optional<PageCard>()> page;
  std::function<void()> closePage;
  std::function<void()> backKey;
  std::function<std::optional<AdPlaceholder>()> ad;
  std::function<void()> closeAd;  // the placeholder's close control was pressed
  std::function<std::vector<BannerStrip>()> banners;
  std::function<std::vector<WebViewCard>()> webViews;
  // A pointer event over the web view drawn `index`-th last frame, at (x, y) in its rectangle's pixels.
  std::function<void(std::size_t index, WebViewPointer kind, float x, float y)> webViewPointer;
};

// What the window draws this frame.
struct OverlayState {
  std::optional<std::string> toast;
  std::optional<PageCard> page;
  std::optional<AdPlaceholder> ad;
  std::vector<BannerStrip> banners;
  std::vector<WebViewCard> webViews;
};

// Where a placeholder ad's parts sit (window pixels, origin top left).
struct AdLayout {
  engine::Rect close, title, countdown;
  static AdLayout For(int width, int height);
};

// A banner strip's rectangle on a screen of the given size.
engine::Rect BannerRect(const BannerStrip& banner, int width, int height);

// At most this many banners and web-view cards are drawn.
inline constexpr std::size_t kMaxOverlayItems = 16;

// Where the card's parts sit on a screen of the given size (window pixels, origin top left).
// What the page card and a web view's card say. A child reads them: Persian only, no addresses, and every
// letter one the window's font has (it has no "×").
inline constexpr const char* kPageCardTitle = "صفحه باز است";
inline constexpr const char* kPageCardHint = "برای برگشتن «بستن» را بزن";
inline constexpr const char* kPageCardClose = "بستن";
inline constexpr const char* kWebViewLoading = "در حال آماده شدن…";
// The simulated networks' banner and full-screen ad: labelled as an ad, closed with the word, not a glyph.
inline constexpr const char* kAdLabel = "تبلیغ";
inline constexpr const char* kAdClose = "بستن";
inline constexpr const char* kAdDone = "تمام";

struct PageCardLayout {
  engine::Rect bar, title, close, address;
  static PageCardLayout For(int width, int height);
};

// Longest toast, title or address drawn; the rest is cut.
inline constexpr std::size_t kMaxOverlayTextBytes = 2048;

// Appends the overlays that show now to `list` (whose size is the screen's): web-view cards, banners, the
// page card, the placeholder ad, the toast, in that order (later on top).
void AppendOverlays(engine::DrawList& list, const OverlayState& state);

}  // namespace window
