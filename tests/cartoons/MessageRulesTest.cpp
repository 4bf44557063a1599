/*
 * Tables of cases for the functions that decide which user message is shown. Choose takes the
 * messages, the app version as a number and, optionally, the ids shown before, and returns an
 * index into the list or nothing. ParseAppVersion supplies such a number from text, while HoldsId
 * and WithId read and extend the '#'-joined text of ids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cartoons/MessageRules.h"

namespace {

// Sets just the fields the choice depends on; is_repeat keeps its default, and the repeatable case
// sets it separately.
UserMessage Msg(int id, bool forced, int rule, int version) {
  UserMessage m;
  m.id = id;
  m.is_force = forced;
  m.version_show_type = rule;
  m.version = version;
  return m;
}

struct ChoiceCase {
  const char* what;
  std::vector<UserMessage> list;
  float app;
  std::optional<int> chosenId;
};

// Rule 0 fits any app version, 1 needs an equal one, 2 an app version up to the message's, 3 one
// from the message's upwards. Forced messages go before the others, then the lower rule number,
// and list order settles only ties. For app 2.0, a forced rule 3 with version 1 and a forced rule
// 2 with version 9 both fit, so the second message wins.
TEST(MessageChoice, TheFirstRuleAnyMessageMeetsDecidesThenListOrder) {
  // NaN compares false under ==, <= and >=, so rules 1 to 3 fail for it and only rule 0 is left.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<ChoiceCase> cases = {
      {"forced rule 3 beats not-forced rule 0", {Msg(1, false, 0, 0), Msg(2, true, 3, 2)}, 2.5f, 2},
      {"1.5 is not 1", {Msg(1, false, 1, 1)}, 1.5f, std::nullopt},
      {"1.0 equals 1", {Msg(1, false, 1, 1)}, 1.0f, 1},
      {"rule 2: 1.5 <= 2", {Msg(1, false, 2, 2)}, 1.5f, 1},
      {"rule 2: 2.5 > 2", {Msg(1, false, 2, 2)}, 2.5f, std::nullopt},
      {"rule 3: 2.5 >= 2", {Msg(1, false, 3, 2)}, 2.5f, 1},
      {"rule 3: 1.5 < 2", {Msg(1, false, 3, 2)}, 1.5f, std::nullopt},
      {"forced rule 0 before forced rule 1", {Msg(1, true, 1, 2), Msg(2, true, 0, 0)}, 2.0f, 2},
      {"forced rule 2 before forced rule 3", {Msg(1, true, 3, 1), Msg(2, true, 2, 9)}, 2.0f, 2},
      {"not-forced rule 1 before rule 2", {Msg(1, false, 2, 9), Msg(2, false, 1, 2)}, 2.0f, 2},
      {"within a rule, list order", {Msg(1, false, 0, 0), Msg(2, false, 0, 0)}, 2.0f, 1},
      {"a forced message that misses its version gives way", {Msg(1, true, 1, 7), Msg(2, false, 3, 1)}, 2.0f, 2},
      {"unknown rules never match", {Msg(1, true, 4, 0), Msg(2, false, -1, 0)}, 2.0f, std::nullopt},
      {"an unreadable app version meets only rule 0",
       {Msg(1, true, 1, 0), Msg(2, true, 2, 99), Msg(3, true, 3, 0), Msg(4, false, 0, 0)}, nan, 4},
      {"empty list", {}, 2.0f, std::nullopt},
  };
  for (const ChoiceCase& c : cases) {
    const auto chosen = message_rules::Choose(c.list, c.app);
    // The result is a position, not an id; it is translated so that a failing case names the
    // message.
    const std::optional<int> id = chosen ? std::optional<int>(c.list[*chosen].id) : std::nullopt;
    EXPECT_EQ(id, c.chosenId) << c.what;
  }
}

// The whole text must be digits, optionally followed by one dot and more digits. Signs, blanks,
// exponents and a second dot are refused, and so is a text of 33 digits, although it would pass by
// its form.
TEST(MessageChoice, OnlyPlainDecimalVersionTextsAreVersions) {
  const std::vector<std::pair<std::string, std::optional<float>>> cases = {
      {"1.5", 1.5f}, {"2", 2.0f}, {"10.25", 10.25f}, {"007", 7.0f},
      {"1.0.0", std::nullopt}, {"", std::nullopt}, {"1.", std::nullopt}, {".5", std::nullopt},
      {"v2", std::nullopt}, {"-1", std::nullopt}, {" 1.5", std::nullopt}, {"1.5 ", std::nullopt},
      {"1e3", std::nullopt}, {"nan", std::nullopt}, {std::string(33, '1'), std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(message_rules::ParseAppVersion(text), want) << '"' << text << '"';
}

// Ids are compared as whole parts between the '#' signs: "3#120" does not hold 12, although "12"
// occurs in it. Empty parts, as in "3##12", do no harm.
TEST(MessageIds, OnlyAWholePartCountsAsHandled) {
  struct Case {
    const char* ids;
    int id;
    bool holds;
  };
  for (const Case& c : std::vector<Case>{{"3#12", 12, true}, {"3#120", 12, false}, {"12", 12, true},
                                         {"120#3", 12, false}, {"112#3", 12, false}, {"", 12, false},
                                         {"3##12", 12, true}, {"3#", 3, true}, {"-4#5", -4, true}})
    EXPECT_EQ(message_rules::HoldsId(c.ids, c.id), c.holds) << c.ids << " / " << c.id;
  EXPECT_EQ(message_rules::WithId("", 12), "12");
  // 12 is appended because 120 is a different id; the '#' is added only when the text already has
  // content.
  EXPECT_EQ(message_rules::WithId("3#120", 12), "3#120#12");
}

// Shown one-time messages must be passed over while the rules are being tried, not after a winner
// is found. With "12" stored, the forced message 12 would win and then be dropped, leaving 15
// unseen.
TEST(MessageChoice, AOneTimeMessageShownBeforeGivesWayToTheNextMatchAndARepeatableOneStays) {
  UserMessage repeatable = Msg(5, false, 0, 0);
  // Its id 5 is in the shown text of the last case, and it is still chosen: the flag outweighs the
  // record.
  repeatable.is_repeat = true;
  struct Case {
    const char* shown;
    std::vector<UserMessage> list;
    std::optional<int> chosenId;
  };
  const std::vector<Case> cases = {
      {"12", {Msg(12, true, 0, 0), Msg(15, false, 0, 0)}, 15},      // a forced one shown before hides nothing
      {"3#12", {Msg(12, false, 0, 0), Msg(15, false, 3, 1)}, 15},   // nor one of an earlier rule
      {"12#15", {Msg(12, false, 0, 0), Msg(15, false, 0, 0)}, std::nullopt},
      {"120", {Msg(12, false, 0, 0), Msg(15, false, 0, 0)}, 12},    // only a whole id counts
      {"5", {repeatable, Msg(15, false, 0, 0)}, 5},                  // repeatable ones are never recorded
  };
  for (const Case& c : cases) {
    const auto chosen = message_rules::Choose(c.list, 2.0f, c.shown);
    EXPECT_EQ(chosen ? std::optional<int>(c.list[*chosen].id) : std::nullopt, c.chosenId) << c.shown;
  }
}

}  // namespace
