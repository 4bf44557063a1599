#include "window/Overlays.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"

namespace window {
namespace {

std::string Cut(const std::string& text) {
  if (text.size() <= kMaxOverlayTextBytes) return text;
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
  const float bar = std::clamp(h * 0.08f, 48.0f, 96.0f);
  PageCardLayout l;
  l.bar = {0, 0, w, bar};
  l.close = {w - bar, 0, bar, bar};
  l.title = {bar * 0.4f, 0, std::max(0.0f, w - bar * 1.8f), bar};
  l.address = {w * 0.1f, h * 0.35f, w * 0.8f, h * 0.3f};
  return l;
}

void AppendOverlays(engine::DrawList& list, const std::optional<std::string>& toast, const std::optional<PageCard>& page) {
  const float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
  if (page) {
    const PageCardLayout l = PageCardLayout::For(list.width, list.height);
    Fill(list, {0, 0, w, h}, {250, 250, 250, 255});
    Fill(list, l.bar, {32, 33, 36, 255});
    const int barText = static_cast<int>(std::lround(l.bar.height * 0.42f));
    Label(list, l.title, page->title.empty() ? page->address : page->title, barText, engine::TextAnchor::MiddleLeft,
          {255, 255, 255, 255});
    Fill(list, {l.close.x + 6, l.close.y + 6, l.close.width - 12, l.close.height - 12}, {200, 60, 60, 255});
    Label(list, l.close, "×", static_cast<int>(std::lround(l.close.height * 0.6f)), engine::TextAnchor::MiddleCenter,
          {255, 255, 255, 255});
    Label(list, l.address, page->address, std::max(14, static_cast<int>(std::lround(h * 0.03f))),
          engine::TextAnchor::MiddleCenter, {60, 64, 67, 255});
  }
  if (toast && !toast->empty()) {
    const float boxW = std::min(w * 0.8f, 1000.0f), boxH = std::clamp(h * 0.08f, 40.0f, 84.0f);
    const engine::Rect box{(w - boxW) / 2, h - h * 0.12f - boxH, boxW, boxH};
    Fill(list, box, {40, 40, 40, 220});
    Label(list, {box.x + 12, box.y, box.width - 24, box.height}, *toast, static_cast<int>(std::lround(boxH * 0.45f)),
          engine::TextAnchor::MiddleCenter, {255, 255, 255, 255});
  }
}

}  // namespace window
