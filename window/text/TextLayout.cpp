/*
 * Turns UTF-8 text into lines of directional runs. Each newline-separated paragraph gets embedding
 * levels from FriBidi, is broken into logical ranges by Wrapper using the caller's measuring
 * function, and has each line's runs put in visual order by Reorder. Wrapping must come before
 * reordering, because the visual order depends on where a line ends. Text inside a run stays in
 * logical order, with a flag for its direction.
 */
#include "window/text/TextLayout.h"

#include <fribidi.h>

#include <algorithm>

#include "window/text/Utf8.h"

namespace window {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// One paragraph with its resolved embedding levels.
struct Paragraph {
  std::u32string text;
  std::vector<FriBidiLevel> levels;
  bool rightToLeft = false;
};

Paragraph Analyse(std::u32string text, bool rightToLeft) {
  Paragraph p;
  p.text = std::move(text);
  const auto n = static_cast<FriBidiStrIndex>(p.text.size());
  p.levels.assign(p.text.size(), rightToLeft ? 1 : 0);
  // rightToLeft forces the direction; otherwise the first strong character decides it, and FriBidi
  // writes the result back here.
  FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
  if (n > 0) {
    std::vector<FriBidiChar> chars(p.text.begin(), p.text.end());
    std::vector<FriBidiCharType> types(p.text.size());
    std::vector<FriBidiBracketType> brackets(p.text.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    // Zero means failure; the levels are then reset to one value, so the paragraph becomes a
    // single run.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, p.levels.data()) == 0)
      std::fill(p.levels.begin(), p.levels.end(), rightToLeft ? 1 : 0);
  }
  // An empty paragraph has nothing to resolve and keeps the caller's direction.
  p.rightToLeft = n > 0 ? FRIBIDI_IS_RTL(direction) : rightToLeft;
  return p;
}

struct Range {
  std::size_t begin, end;  // code points, logical
};

// Runs of one level inside [r.begin, r.end), in logical order.
std::vector<Range> LevelRuns(const Paragraph& p, Range r) {
  std::vector<Range> runs;
  // Levels 1 1 2 2 1 give the ranges [0,2), [2,4) and [4,5).
  for (std::size_t i = r.begin; i < r.end;) {
    std::size_t j = i + 1;
    while (j < r.end && p.levels[j] == p.levels[i]) ++j;
    runs.push_back({i, j});
    i = j;
  }
  return runs;
}

// Holds references to the paragraph and the measuring function, so both must outlive it.
class Wrapper {
 public:
  Wrapper(const Paragraph& p, int width, const MeasureRun& measure) : p_(p), width_(width), measure_(measure) {}

  // Each level run is measured on its own, as one call takes one direction; an odd level means
  // right to left.
  int Measure(Range r) const {
    int w = 0;
    for (const Range& run : LevelRuns(p_, r))
      w += measure_(EncodeUtf8(std::u32string_view(p_.text).substr(run.begin, run.end - run.begin)),
                    (p_.levels[run.begin] & 1) != 0);
    return w;
  }

  // Lines as logical ranges, without the spaces at their ends.
  std::vector<Range> Lines() {
    std::vector<Range> lines;
    const std::size_t n = p_.text.size();
    // A width of zero or less turns wrapping off.
    if (width_ <= 0) {
      lines.push_back(Trim({0, n}));
      return lines;
    }
    // Gaps are counted in units of this width, so a tab counts as one space.
    const int space = measure_(" ", p_.rightToLeft);
    std::size_t i = 0;
    while (i < n && IsSpace(p_.text[i])) ++i;
    // Starts empty after the leading spaces; a paragraph of spaces alone therefore still yields
    // one empty line.
    Range line{i, i};
    int lineWidth = 0;
    std::size_t spacesBefore = 0;  // spaces between the line so far and the next word
    while (i < n) {
      std::size_t j = i;
      while (j < n && !IsSpace(p_.text[j])) ++j;
      Range word{i, j};
      int w = Measure(word);
      std::size_t k = j;
      while (k < n && IsSpace(p_.text[k])) ++k;
      const std::size_t spacesAfter = k - j;
      i = k;
      if (line.end > line.begin) {
        // With a line of 40, one space of 5 and a word of 30, joined is 75: it fits a width of 80,
        // but at 70 the word starts a new line.
        const int joined = lineWidth + static_cast<int>(spacesBefore) * space + w;
        spacesBefore = spacesAfter;
        if (joined <= width_) {
          // Moving the end to the word's end also takes in the spaces between.
          line.end = word.end;
          lineWidth = joined;
          continue;
        }
        lines.push_back(line);
      }
      spacesBefore = spacesAfter;
      // A word wider than a whole line is split where the width runs out.
      while (w > width_ && word.end - word.begin > 1) {
        const std::size_t cut = LongestFit(word);
        lines.push_back({word.begin, cut});
        word.begin = cut;
        w = Measure(word);
      }
      // What remains of a split word becomes the open line, so the next word can still join it.
      line = word;
      lineWidth = w;
    }
    lines.push_back(line);
    return lines;
  }

 private:
  Range Trim(Range r) const {
    while (r.begin < r.end && IsSpace(p_.text[r.begin])) ++r.begin;
    while (r.end > r.begin && IsSpace(p_.text[r.end - 1])) --r.end;
    return r;
  }
  // The end of the longest start of `word` that fits the width (at least one character).
  std::size_t LongestFit(Range word) const {
    // The whole word is known to be too wide, so the search stops one short of its end. Starting
    // at one character means each cut makes progress, even if that character alone exceeds the
    // width.
    std::size_t lo = word.begin + 1, hi = word.end - 1;
    while (lo < hi) {
      // Rounds up so that lo = mid always advances; rounding down would loop forever at lo = 3, hi
      // = 4 when 3 fits.
      const std::size_t mid = (lo + hi + 1) / 2;
      if (Measure({word.begin, mid}) <= width_) lo = mid;
      else hi = mid - 1;
    }
    return lo;
  }

  const Paragraph& p_;
  int width_;
  const MeasureRun& measure_;
};

// The line's runs in visual order (rule L2: from the highest level down to the lowest odd one, reverse every
// stretch of runs at that level or above).
LayoutLine Reorder(const Paragraph& p, Range line) {
  std::vector<Range> runs = LevelRuns(p, line);
  // With no odd level, lowestOdd stays above any level and the loop below does not run, leaving a
  // left-to-right line as it is.
  int highest = 0, lowestOdd = 1000;
  for (const Range& r : runs) {
    const int l = p.levels[r.begin];
    highest = std::max(highest, l);
    if (l & 1) lowestOdd = std::min(lowestOdd, l);
  }
  // Runs A B C at levels 1 2 1: level 2 reverses B alone, then level 1 reverses all three, giving
  // C B A.
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (std::size_t i = 0; i < runs.size();) {
      if (p.levels[runs[i].begin] < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && p.levels[runs[j].begin] >= level) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  LayoutLine out;
  for (const Range& r : runs)
    out.runs.push_back({EncodeUtf8(std::u32string_view(p.text).substr(r.begin, r.end - r.begin)),
                        (p.levels[r.begin] & 1) != 0});
  return out;
}

}  // namespace

std::vector<LayoutLine> LayOutText(std::string_view text, bool rightToLeft, int wrapWidth, const MeasureRun& measure) {
  std::vector<LayoutLine> lines;
  const std::u32string all = DecodeUtf8(text);
  std::size_t start = 0;
  // The `<=` gives empty text one line and "a\n" two, the second empty.
  while (start <= all.size()) {
    std::size_t end = all.find(U'\n', start);
    if (end == std::u32string::npos) end = all.size();
    std::u32string paragraph = all.substr(start, end - start);
    // Carriage returns go before the analysis, so the levels match the text that is measured and
    // emitted.
    std::erase(paragraph, U'\r');
    const Paragraph p = Analyse(std::move(paragraph), rightToLeft);
    Wrapper wrapper(p, wrapWidth, measure);
    for (const Range& line : wrapper.Lines()) lines.push_back(Reorder(p, line));
    start = end + 1;
  }
  return lines;
}

}  // namespace window
