// The host-link file's validity and the choice of the hub host from it.
#include <gtest/gtest.h>

#include "hub/HostLink.h"

namespace {

using velmora::ChooseHubHost;
using velmora::ParseHostLink;

// Checks two functions that work in sequence: ParseHostLink splits the text at each # and gives
// the fields only if the first address is present and the third field is a whole number, and
// ChooseHubHost then picks one of the first two fields. A share of 50 follows the fetch index;
// another share is compared with a number from the draw callback. The tests pass their own draw,
// so the results are fixed.
TEST(HostLink, ValidFilesKeepEveryField) {
  EXPECT_EQ(ParseHostLink("http://a#http://b#50"), (std::vector<std::string>{"http://a", "http://b", "50"}));
  EXPECT_EQ(ParseHostLink("a#b#70#extra#"), (std::vector<std::string>{"a", "b", "70", "extra", ""}));
  EXPECT_TRUE(ParseHostLink("a#b#100\n")) << "a text file's closing line break";
  EXPECT_TRUE(ParseHostLink("a#b#-5"));
  EXPECT_TRUE(ParseHostLink("a##0")) << "an empty second address still parses";
}

TEST(HostLink, InvalidFilesGiveNoFields) {
  // The last text would read as 5 once trimmed, so its length is what refuses it. The run of nines
  // does not fit an int.
  for (const std::string& text : std::vector<std::string>{"", "a", "#a#b#50", "a#b", "a#b#", "a#b#fifty", "a#b#5.5", "a#b#99999999999",
                                 std::string("a#b#5") + std::string(4096, ' ')})
    EXPECT_FALSE(ParseHostLink(text)) << text.substr(0, 20);
}

TEST(HostLink, FiftyTakesTheFieldOfTheFetchThatWonWithoutADraw) {
  const std::vector<std::string> fields = {"A", "B", "50"};
  int draws = 0;
  // Counts its calls and gives 0, a draw that would pick A, so B for fetch 1 also shows that the
  // draw had no say.
  const auto draw = [&] { return ++draws, 0; };
  EXPECT_EQ(ChooseHubHost(fields, 0, draw), "A");
  EXPECT_EQ(ChooseHubHost(fields, 1, draw), "B");
  EXPECT_EQ(draws, 0);
}

// The share is trimmed once, then read: "50" with a closing line break is still the special 50, taken
// without a draw, and a trimmed number is compared as the number.
TEST(HostLink, TheShareIsReadFromItsTrimmedText) {
  for (const std::string text : {"A#B#50\n", "A#B#50\r\n", "A#B# 50\t"}) {
    const std::optional<std::vector<std::string>> fields = ParseHostLink(text);
    ASSERT_TRUE(fields) << text;
    EXPECT_EQ((*fields)[2], "50");
    int draws = 0;
    EXPECT_EQ(ChooseHubHost(*fields, 1, [&] { return ++draws, 0; }), "B") << text;
    EXPECT_EQ(draws, 0) << text;
  }
  const std::optional<std::vector<std::string>> hundred = ParseHostLink("A#B#100\r\n");
  ASSERT_TRUE(hundred);
  EXPECT_EQ(ChooseHubHost(*hundred, 1, [] { return 99; }), "A");
  for (const std::string text : {"A#B#\n", "A#B# \r\n", "A#B#5 0\n"}) EXPECT_FALSE(ParseHostLink(text)) << text;
}

TEST(HostLink, AShareIsComparedWithTheDraw) {
  struct Case {
    std::string share;
    int draw;
    std::string expected;
  };
  // A draw up to and including the share picks the first host: 30 against 30 gives A, 31 gives B.
  // A share of 0 still wins on a draw of 0, and only a negative one loses there.
  for (const Case& c : {Case{"100", 99, "A"}, Case{"100", 0, "A"}, Case{"0", 0, "A"}, Case{"0", 1, "B"},
                        Case{"0", 99, "B"}, Case{"30", 30, "A"}, Case{"30", 31, "B"}, Case{"-1", 0, "B"}})
    for (int fetch : {0, 1})
      EXPECT_EQ(ChooseHubHost({"A", "B", c.share}, fetch, [&] { return c.draw; }), c.expected)
          << c.share << " with draw " << c.draw;
}

}  // namespace
