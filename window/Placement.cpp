/*
 * Computes window and frame rectangles in whole pixels and converts the remembered window to and
 * from JSON. A box read by ReadRememberedWindow can be handed to PlaceFirstWindow, which still
 * checks it against the present screen before using it. The functions keep no state. Boxes of the
 * window mean its inside; borders are added only to test or reserve room.
 */
#include "window/Placement.h"

#include <algorithm>
#include <cmath>

#include "engine/json/Json.h"

namespace window {
namespace {

// With these limits a box's far edge is at most 81920, so the sums made in Box::Contains stay far
// from int overflow.
constexpr int kMaxRememberedSide = 16384;
constexpr int kMaxRememberedOffset = 65536;

}  // namespace

Box FitFrame(int outW, int outH, double aspect) {
  if (outW <= 0 || outH <= 0) return {};
  // A zero, negative, NaN or infinite aspect gives the whole output instead of a division by it.
  if (!(aspect > 0) || !std::isfinite(aspect)) return {0, 0, outW, outH};
  int w = outW, h = outH;
  // Only the side that has room to spare is cut. For 1000 x 1000 and an aspect of 1.6 the height
  // becomes 625, and of the 375 pixels left over 188 go above the frame and 187 below.
  if (static_cast<double>(outW) > aspect * outH) w = std::clamp(static_cast<int>(std::lround(outH * aspect)), 1, outW);
  else h = std::clamp(static_cast<int>(std::lround(outW / aspect)), 1, outH);
  // Rounded as the renderer places its viewport.
  return {(outW - w + 1) / 2, (outH - h + 1) / 2, w, h};
}

Box PlaceFirstWindow(const Box& usable, const Borders& b, int preferredW, int preferredH, int minW, int minH,
                     const std::optional<Box>& remembered) {
  if (remembered && remembered->width >= minW && remembered->height >= minH) {
    // The remembered box is the inside, so the borders are put around it before the test;
    // otherwise a title bar could end up off the screen.
    const Box outer{remembered->x - b.left, remembered->y - b.top, remembered->width + b.left + b.right,
                    remembered->height + b.top + b.bottom};
    if (usable.Contains(outer)) return *remembered;
  }
  const int availW = std::max(1, usable.width - b.left - b.right);
  const int availH = std::max(1, usable.height - b.top - b.bottom);
  // The leading 1.0 stops growth. For 1280 x 720 in 1000 x 700 the scale is 0.78125, which gives
  // 1000 x 562 after the floors.
  const double scale = std::min({1.0, static_cast<double>(availW) / preferredW, static_cast<double>(availH) / preferredH});
  // Floors keep it inside; the shape is kept to the pixel.
  int w = std::max(1, static_cast<int>(std::floor(preferredW * scale)));
  int h = std::max(1, static_cast<int>(std::floor(preferredH * scale)));
  const double aspect = static_cast<double>(preferredW) / preferredH;
  // Flooring both sides bends the shape slightly, so the side that is too long for the other is
  // recomputed: 1000 x 562 becomes 999 x 562. This can only shorten a side, so the result still
  // fits.
  if (static_cast<double>(w) / h > aspect) w = std::max(1, static_cast<int>(std::lround(h * aspect)));
  else h = std::max(1, static_cast<int>(std::lround(w / aspect)));
  w = std::min(w, availW);
  h = std::min(h, availH);
  return {usable.x + b.left + (availW - w) / 2, usable.y + b.top + (availH - h) / 2, w, h};
}

// *error is written only on failure and must point to a string. Other keys in the object are
// ignored.
std::optional<Box> ReadRememberedWindow(const std::string& text, std::string* error) {
  const std::optional<boost::json::value> value = engine::json::Parse(text);
  if (!value || !value->is_object()) {
    *error = "not a JSON object";
    return std::nullopt;
  }
  const boost::json::object& o = value->as_object();
  Box box;
  const struct {
    const char* key;
    int* field;
    int least, most;
  } fields[] = {{"x", &box.x, -kMaxRememberedOffset, kMaxRememberedOffset},
                {"y", &box.y, -kMaxRememberedOffset, kMaxRememberedOffset},
                {"width", &box.width, 1, kMaxRememberedSide},
                {"height", &box.height, 1, kMaxRememberedSide}};
  for (const auto& f : fields) {
    const boost::json::value* v = o.if_contains(f.key);
    // A number such as 800.0 is parsed as a double and refused. The range is checked on the 64-bit
    // value, before the cast to int could change it.
    if (!v || !v->is_int64() || v->as_int64() < f.least || v->as_int64() > f.most) {
      *error = std::string("no whole number ") + std::to_string(f.least) + " to " + std::to_string(f.most) + " for \"" +
               f.key + "\"";
      return std::nullopt;
    }
    *f.field = static_cast<int>(v->as_int64());
  }
  return box;
}

// Nothing is checked here: a box outside the reader's limits is written, but refused when read
// back.
std::string WriteRememberedWindow(const Box& box) {
  return "{\"x\": " + std::to_string(box.x) + ", \"y\": " + std::to_string(box.y) + ", \"width\": " +
         std::to_string(box.width) + ", \"height\": " + std::to_string(box.height) + "}\n";
}

}  // namespace window
