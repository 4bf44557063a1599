/*
 * Turns one frame's overlay state into quads and text commands appended to a draw list.
 * AppendOverlays picks what shows and calls one appender per kind. The page card, the ad and the
 * banners get their rectangles from the layout functions, a web view brings its own, and plain
 * areas and text go through Fill and Label. Later commands cover earlier ones, so a background is
 * appended before its text. Sizes derive from list.width and list.height, which must be set
 * beforehand.
 */
#include "window/Overlays.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/ui/PersianDigits.h"

namespace window {
namespace {

// The limit counts bytes, not letters, and the ellipsis comes on top of it. Text within the limit
// passes unchanged.
std::string Cut(const std::string& text) {
  if (text.size() <= kMaxOverlayTextBytes) return text;
  // text[end] is the first byte to go. While it is a UTF-8 continuation byte the cut moves back,
  // so that no letter is split: if index 2048 holds the second byte of a two-byte letter, end
  // becomes 2047 and the whole letter goes.
  std::size_t end = kMaxOverlayTextBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "…";
}

void Fill(engine::DrawList& list, engine::Rect r, engine::Rgba32 color) {
  engine::QuadCommand q;
  q.dest = r;
  q.color = color;
  list.commands.emplace_back(std::move(q));
}

void Label(engine::DrawList& list, engine::Rect r, std::string text, int pixels, engine::TextAnchor alignment,
           engine::Rgba32 color) {
  engine::TextCommand t;
  t.text = Cut(text);
  t.fontPixels = std::max(pixels, 8);
  t.box = r;
  t.alignment = alignment;
  t.color = color;
  list.commands.emplace_back(std::move(t));
}

}  // namespace

PageCardLayout PageCardLayout::For(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The other parts are measured in bar heights. At 1280 x 720 the bar is 57.6 high, the close
  // control about 103.7 wide and the title about 1130.2, which leaves 0.4 of a bar height between
  // the two.
  const float bar = std::clamp(h * 0.08f, 48.0f, 96.0f);
  PageCardLayout l;
  l.bar = {0, 0, w, bar};
  // Wide enough for its word.
  l.close = {w - bar * 1.8f, 0, bar * 1.8f, bar};
  // A window narrower than 2.6 bar heights would give a negative width; it becomes 0.
  l.title = {bar * 0.4f, 0, std::max(0.0f, w - bar * 2.6f), bar};
  l.address = {w * 0.1f, h * 0.35f, w * 0.8f, h * 0.3f};
  return l;
}

AdLayout AdLayout::For(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float side = std::clamp(h * 0.1f, 48.0f, 110.0f);
  AdLayout l;
  // At 720 high the control is a square of 72 pixels, 18 from the top and from the right edge.
  l.close = {w - side * 1.25f, side * 0.25f, side, side};
  l.title = {w * 0.1f, h * 0.3f, w * 0.8f, h * 0.15f};
  l.countdown = {w * 0.1f, h * 0.5f, w * 0.8f, h * 0.2f};
  return l;
}

engine::Rect BannerRect(const BannerStrip& banner, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Points grow with the screen, as on a phone of that height.
  const float scale = std::max(1.0f, h / 720.0f);
  // The size is held to 1 to 4096 points, then scaled, then held to the screen. At 1920 x 1080 the
  // scale is 1.5, so the default 320 x 50 strip becomes 480 x 75 and, at the bottom centre, lies
  // at (720, 1005).
  const float bw = std::min(w, static_cast<float>(std::clamp(banner.width, 1, 4096)) * scale);
  const float bh = std::min(h, static_cast<float>(std::clamp(banner.height, 1, 4096)) * scale);
  const float x = banner.side == BannerStrip::Side::Left ? 0 : banner.side == BannerStrip::Side::Right ? w - bw : (w - bw) / 2;
  const float y = banner.edge == BannerStrip::Edge::Top ? 0 : banner.edge == BannerStrip::Edge::Bottom ? h - bh : (h - bh) / 2;
  return {x, y, bw, bh};
}

namespace {

void AppendPageCard(engine::DrawList& list, const PageCard&) {
  // The page's own title and address are not shown: they are the app's placeholders and raw addresses.
  const float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
  const PageCardLayout l = PageCardLayout::For(list.width, list.height);
  Fill(list, {0, 0, w, h}, {250, 250, 250, 255});
  Fill(list, l.bar, {32, 33, 36, 255});
  const int barText = static_cast<int>(std::lround(l.bar.height * 0.42f));
  Label(list, l.title, kPageCardTitle, barText, engine::TextAnchor::MiddleLeft, {255, 255, 255, 255});
  // The coloured patch is 6 pixels smaller on each side than l.close; the word is still centred in
  // the full rectangle.
  Fill(list, {l.close.x + 6, l.close.y + 6, l.close.width - 12, l.close.height - 12}, {200, 60, 60, 255});
  Label(list, l.close, kPageCardClose, static_cast<int>(std::lround(l.close.height * 0.4f)),
        engine::TextAnchor::MiddleCenter, {255, 255, 255, 255});
  Label(list, l.address, kPageCardHint, std::max(14, static_cast<int>(std::lround(h * 0.04f))),
        engine::TextAnchor::MiddleCenter, {60, 64, 67, 255});
}

void AppendToast(engine::DrawList& list, const std::optional<std::string>& toast) {
  const float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
  if (toast && !toast->empty()) {
    const float boxW = std::min(w * 0.8f, 1000.0f), boxH = std::clamp(h * 0.08f, 40.0f, 84.0f);
    // The box ends 12% of the height above the bottom edge. On a screen 720 high it is 57.6 high
    // and starts at y = 576.
    const engine::Rect box{(w - boxW) / 2, h - h * 0.12f - boxH, boxW, boxH};
    Fill(list, box, {40, 40, 40, 220});
    Label(list, {box.x + 12, box.y, box.width - 24, box.height}, *toast, static_cast<int>(std::lround(boxH * 0.45f)),
          engine::TextAnchor::MiddleCenter, {255, 255, 255, 255});
  }
}

void AppendWebView(engine::DrawList& list, const WebViewCard& card) {
  const engine::Rect r = card.rect;
  // The negated form also turns away a NaN size, which a test for <= 0 would let through.
  if (!(r.width > 0 && r.height > 0)) return;
  if (card.picture && !card.picture->empty()) {
    engine::QuadCommand q;
    q.texture = card.picture;
    // The whole picture is stretched to the card's rectangle, whatever its own shape.
    q.source = {0, 0, static_cast<float>(card.picture->width()), static_cast<float>(card.picture->height())};
    q.dest = r;
    list.commands.emplace_back(std::move(q));
    return;
  }
  // Until its first picture: a plain card that says the page is on its way (never its address).
  Fill(list, r, {236, 239, 241, 255});
  Label(list, {r.x + r.width * 0.05f, r.y, r.width * 0.9f, r.height}, kWebViewLoading,
        std::clamp(static_cast<int>(std::lround(r.height * 0.06f)), 12, 40), engine::TextAnchor::MiddleCenter,
        {55, 71, 79, 255});
}

void AppendBanner(engine::DrawList& list, const BannerStrip& banner) {
  const engine::Rect r = BannerRect(banner, list.width, list.height);
  Fill(list, r, {255, 193, 7, 255});
  // The lighter quad leaves a 3 pixel border of the first one visible; on a strip thinner than 6
  // pixels it shrinks to nothing instead of going negative.
  Fill(list, {r.x + 3, r.y + 3, std::max(0.0f, r.width - 6), std::max(0.0f, r.height - 6)}, {255, 236, 179, 255});
  Label(list, r, kAdLabel, static_cast<int>(std::lround(r.height * 0.45f)),
        engine::TextAnchor::MiddleCenter, {93, 64, 55, 255});
}

void AppendAd(engine::DrawList& list, const AdPlaceholder& ad) {
  const float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
  const AdLayout l = AdLayout::For(list.width, list.height);
  Fill(list, {0, 0, w, h}, {26, 35, 126, 255});
  Label(list, l.title, kAdLabel, static_cast<int>(std::lround(l.title.height * 0.5f)),
        engine::TextAnchor::MiddleCenter, {255, 255, 255, 255});
  // Rounding up keeps a 1 on screen while 0.2 seconds remain, so the word for done appears only
  // once no time is left. The clamp bounds the number before it becomes an int.
  const int seconds = static_cast<int>(std::ceil(std::clamp(ad.secondsLeft, 0.0, 3600.0)));
  Label(list, l.countdown, seconds > 0 ? engine::PersianDigits(seconds) : std::string(kAdDone),
        static_cast<int>(std::lround(l.countdown.height * 0.6f)), engine::TextAnchor::MiddleCenter,
        {255, 235, 59, 255});
  // The close control is greyed while it cannot be pressed yet.
  Fill(list, l.close, ad.closeEnabled ? engine::Rgba32{229, 57, 53, 255} : engine::Rgba32{120, 120, 120, 255});
  Label(list, l.close, kAdClose, static_cast<int>(std::lround(l.close.height * 0.4f)), engine::TextAnchor::MiddleCenter,
        {255, 255, 255, 255});
}

}  // namespace

// Entries past the first kMaxOverlayItems of a list are skipped. The toast comes last so that it
// stays readable over the full-screen ad and the page card.
void AppendOverlays(engine::DrawList& list, const OverlayState& state) {
  for (std::size_t i = 0; i < state.webViews.size() && i < kMaxOverlayItems; ++i) AppendWebView(list, state.webViews[i]);
  for (std::size_t i = 0; i < state.banners.size() && i < kMaxOverlayItems; ++i) AppendBanner(list, state.banners[i]);
  if (state.page) AppendPageCard(list, *state.page);
  if (state.ad) AppendAd(list, *state.ad);
  AppendToast(list, state.toast);
}

}  // namespace window
