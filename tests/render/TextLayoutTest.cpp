// Line breaking and visual run order of labels, with a measure where every character is 10 pixels wide (so
// widths are exact), and the UTF-8 reading every outside text goes through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/text/TextLayout.h"
#include "window/text/Utf8.h"

using window::LayoutLine;
using window::LayOutText;

namespace {

int TenPerCharacter(const std::string& text, bool) { return 10 * static_cast<int>(window::DecodeUtf8(text).size()); }

// Each line as its runs' texts, with "<" marking a right-to-left run.
std::vector<std::string> Show(const std::vector<LayoutLine>& lines) {
  std::vector<std::string> out;
  for (const LayoutLine& l : lines) {
    std::string s;
    for (const auto& r : l.runs) s += (s.empty() ? "" : "|") + std::string(r.rightToLeft ? "<" : "") + r.text;
    out.push_back(s);
  }
  return out;
}

TEST(TextLayout, WrapsGreedilyAtSpacesAndSplitsWordsWiderThanTheLine) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one two three", 0, {"one two three"}},
      {"one two three", 1000, {"one two three"}},
      {"one two three", 70, {"one two", "three"}},  // "one two" is exactly 70
      {"one two three", 69, {"one", "two", "three"}},
      {"  lead   and trail  ", 1000, {"lead   and trail"}},
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"ab abcdefgh", 40, {"ab", "abcd", "efgh"}},
      {"first\nsecond line", 1000, {"first", "second line"}},
      {"blank\n\nafter", 1000, {"blank", "", "after"}},
      {"", 100, {""}},
      {"x", 5, {"x"}},  // a single character always takes a line
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(LayOutText(c.text, false, c.width, TenPerCharacter)), c.lines) << c.text << " @ " << c.width;
}

TEST(TextLayout, RunsComeInVisualOrderWithLatinWordsKeptInTheirLetterOrder) {
  struct Case {
    const char* what;
    const char* text;
    bool rightToLeft;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Persian is one right-to-left run", "سلام دوست", true, {"<سلام دوست"}},
      {"a Latin word inside Persian sits between its neighbours, left to right", "کتاب Wig خوب", true,
       {"< خوب|Wig|<کتاب "}},  // runs hold logical text: the spaces go with the Persian words
      {"digits inside Persian run left to right", "صفحه ۱۲ است", true, {"< است|۱۲|<صفحه "}},
      {"a Persian word inside Latin", "the کتاب book", false, {"the |<کتاب| book"}},
      {"Latin alone in a right-to-left label stays one run", "Wolf", true, {"Wolf"}},
      {"without the flag, a paragraph takes its first strong letter's direction", "کتاب Wig", false,
       {"Wig|<کتاب "}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(LayOutText(c.text, c.rightToLeft, 0, TenPerCharacter)), c.lines) << c.what;
}

TEST(TextLayout, WrappedRightToLeftLinesKeepTheirFirstWordsOnTheFirstLine) {
  // Logical order: the first words fill the first line, which a reader starts at the right.
  const auto lines = Show(LayOutText("یک دو سه چهار", true, 50, TenPerCharacter));
  EXPECT_EQ(lines, (std::vector<std::string>{"<یک دو", "<سه", "<چهار"}));
}

TEST(Utf8, BadBytesReadAsReplacementCharactersAndNothingIsLost) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"abc", U"abc"},
      {"\xd8\xb3\xd9\x84", U"سل"},
      {"a\xff" "b", U"a\uFFFDb"},
      {"\xd8", U"\uFFFD"},                       // cut short at the end
      {"\xe0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},    // overlong
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},    // a surrogate
      {"\xf0\x9f\x98\x80", U"\U0001F600"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window::DecodeUtf8(c.bytes), c.expected);
    EXPECT_EQ(window::DecodeUtf8(window::EncodeUtf8(c.expected)), c.expected);
  }
}

}  // namespace
