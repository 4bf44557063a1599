#pragma once
// Lays a label out in lines: paragraphs at line feeds, words wrapped greedily to a width (a word wider than
// the width is split between characters), and each line cut into runs of one direction in visual order
// (FriBidi's embedding levels, reordered as the Unicode bidirectional algorithm says), so a Latin word in a
// Persian line keeps its letter order and sits where a reader expects it. Shaping is left to the caller's
// measure function and renderer: a run is shaped whole, in its own direction.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace window {

struct LayoutRun {
  std::string text;  // logical order; a right-to-left run is shaped right to left
  bool rightToLeft = false;
};

struct LayoutLine {
  std::vector<LayoutRun> runs;  // left to right on screen
};

// A run's advance width in pixels, shaped in the given direction.
using MeasureRun = std::function<int(const std::string& text, bool rightToLeft)>;

// rightToLeft: paragraphs start right to left; otherwise each takes the direction of its first strong letter.
// wrapWidth <= 0: no wrapping.
std::vector<LayoutLine> LayOutText(std::string_view text, bool rightToLeft, int wrapWidth, const MeasureRun& measure);

}  // namespace window
