/*
 * Checks how ValuesPasser::GetUser merges a JSON answer into the one User object the component
 * holds. Each test feeds it one or more answers and then reads state->user, so values left by an
 * earlier answer are part of what is checked. Star counts also depend on a value in the
 * preferences, and the developer switches call back into the fixture, which counts the calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "appstate/ValuesPasser.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/EngineTest.h"

#include "tests/support/JsonText.h"

namespace {

using velmora::User;
using velmora::ValuesPasser;
using Text = std::optional<std::string>;

using hub_tests::Json;

class UserMerge : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    state = engine::GameObject::Create("state")->AddComponent<ValuesPasser>();
    // menuSwitches is a static member, so every test sets it again: the callbacks capture this
    // fixture and count on its members.
    ValuesPasser::menuSwitches = ValuesPasser::MenuSwitches{[this] { ++cheatShown; }, [this] { ++debugShown; }};
  }
  ValuesPasser* state = nullptr;
  int cheatShown = 0;
  int debugShown = 0;
};

TEST_F(UserMerge, TakesEveryKeyIntoTheSharedUser) {
  User* u = state->GetUser(Json(
      R"({"user_id":"u1","device_id":"d1","google_id":"g1","username":"Sara","mail":"s@x.test","pass":"pw",)"
      R"("lvl":4,"totalstar":30,"isNew":true,"gender":2,"CheatMode":false,"DebugMode":false,)"
      R"("activities":[{"activity_id":3,"star":5},{"activity_id":1}]})"));
  // The returned pointer is the address of the component's own user, so the merge works in place
  // and hands out no copy.
  ASSERT_EQ(u, &state->user);
  EXPECT_EQ(u->UserID, Text("u1"));
  EXPECT_EQ(u->DeviceID, Text("d1"));
  EXPECT_EQ(u->GoogleID, Text("g1"));
  EXPECT_EQ(u->Username, Text("Sara"));
  EXPECT_EQ(u->Mail, Text("s@x.test"));
  EXPECT_EQ(u->Pass, Text("pw"));
  EXPECT_EQ(u->Level, 4);
  EXPECT_EQ(u->TotalStar, 30);
  EXPECT_TRUE(u->IsNew);
  EXPECT_EQ(u->Gender, 2);
  ASSERT_EQ(u->UserActivities.size(), 2u);
  EXPECT_EQ(u->UserActivities[0].ActivityID, 3);
  EXPECT_EQ(u->UserActivities[0].TargetStars, 5);
  EXPECT_EQ(u->UserActivities[1].ActivityID, 1);
}

struct StarCase {
  int stored;  // < 0: nothing stored
  int fromBackend;
  int expected;
  friend void PrintTo(const StarCase& c, std::ostream* os) {
    *os << "stored" << c.stored << "_backend" << c.fromBackend;
  }
};

class StarFloor : public UserMerge, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarFloor, TheBackendNeverLowersTheStoredStarCount) {
  const StarCase& c = GetParam();
  // A negative value leaves the key absent, which is a different case from a stored 0.
  if (c.stored >= 0) engine::Prefs::SetInt("orvanta_userstar", c.stored);
  ASSERT_NE(state->GetUser(Json(R"({"totalstar":)" + std::to_string(c.fromBackend) + "}")), nullptr);
  EXPECT_EQ(state->user.TotalStar, c.expected);
}

// The larger count wins: 55 stored against 40 gives 55, against 70 gives 70. With nothing stored,
// the answer's 12 is taken as it is.
INSTANTIATE_TEST_SUITE_P(Cases, StarFloor,
                         ::testing::Values(StarCase{55, 40, 55}, StarCase{55, 70, 70}, StarCase{55, 55, 55},
                                           StarCase{-1, 12, 12}, StarCase{0, 0, 0}));

TEST_F(UserMerge, TheStoredStarsApplyOnlyWhenTheAnswerCarriesAStarCount) {
  engine::Prefs::SetInt("orvanta_userstar", 55);
  // Lower than the stored 55, so a floor applied without a totalstar key would show up as 55.
  state->user.TotalStar = 10;
  ASSERT_NE(state->GetUser(Json(R"({"username":"x"})")), nullptr);
  EXPECT_EQ(state->user.TotalStar, 10);
}

TEST_F(UserMerge, MissingKeysKeepEarlierValuesButActivitiesAreAlwaysReplaced) {
  ASSERT_NE(state->GetUser(Json(R"({"username":"Sara","lvl":4,"activities":[{"activity_id":3}]})")), nullptr);
  ASSERT_NE(state->GetUser(Json(R"({"mail":"s@x.test"})")), nullptr);
  EXPECT_EQ(state->user.Username, Text("Sara"));
  EXPECT_EQ(state->user.Level, 4);
  EXPECT_EQ(state->user.Mail, Text("s@x.test"));
  // The second answer has no activities key, and that empties the list instead of keeping entry 3.
  EXPECT_TRUE(state->user.UserActivities.empty());

  ASSERT_NE(state->GetUser(Json(R"({"activities":[{"activity_id":8}]})")), nullptr);
  ASSERT_NE(state->GetUser(Json(R"({"activities":[{"activity_id":9}]})")), nullptr);
  // One entry, not two: 9 replaces 8 and is not appended to it.
  ASSERT_EQ(state->user.UserActivities.size(), 1u);
  EXPECT_EQ(state->user.UserActivities[0].ActivityID, 9);
}

TEST_F(UserMerge, AnUnreadableNumberGivesZeroAndTheRestOfTheAnswerIsStillMerged) {
  ASSERT_NE(state->GetUser(Json(R"({"username":"Sara","lvl":4,"gender":1,"activities":[{"activity_id":3}]})")),
            nullptr);
  engine::LogCapture log;
  EXPECT_EQ(state->GetUser(Json(
                R"({"username":"Other","pass":"secret-pw","CheatMode":true,"activities":[],"gender":"2"})")),
            &state->user);
  EXPECT_EQ(state->user.Username, Text("Other"));
  EXPECT_EQ(state->user.Pass, Text("secret-pw"));
  // The quoted "2" is not converted. It gives 0 and overwrites the 1 from the first answer,
  // whereas a missing key would have kept it.
  EXPECT_EQ(state->user.Gender, 0);
  EXPECT_EQ(state->user.Level, 4);
  EXPECT_TRUE(state->user.CheatMode);
  EXPECT_TRUE(state->user.UserActivities.empty());
  EXPECT_EQ(cheatShown, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"gender\""));
  // The warning names the key that failed but must not carry the answer's text, since that holds
  // the password.
  EXPECT_FALSE(log.Contains("secret-pw"));
}

TEST_F(UserMerge, AQuotedLevelKeepsTheUser) {
  User* u = state->GetUser(Json(R"({"user_id":"u1","lvl":"3"})"));
  ASSERT_EQ(u, &state->user);
  EXPECT_EQ(u->UserID, Text("u1"));
  EXPECT_EQ(u->Level, 0);
}

TEST_F(UserMerge, DeveloperSwitchesShowTheirControlsOnlyWhenTurnedOn) {
  ASSERT_NE(state->GetUser(Json(R"({"CheatMode":false,"DebugMode":false})")), nullptr);
  EXPECT_EQ(cheatShown, 0);
  EXPECT_EQ(debugShown, 0);

  ASSERT_NE(state->GetUser(Json(R"({"CheatMode":true})")), nullptr);
  EXPECT_EQ(cheatShown, 1);
  EXPECT_EQ(debugShown, 0);
  // A later false clears the flag but never hides the control again.
  ASSERT_NE(state->GetUser(Json(R"({"CheatMode":false,"DebugMode":true})")), nullptr);
  EXPECT_FALSE(state->user.CheatMode);
  EXPECT_TRUE(state->user.DebugMode);
  // Still 1 from the answer before: a false CheatMode adds no call, while the true DebugMode adds
  // its first.
  EXPECT_EQ(cheatShown, 1);
  EXPECT_EQ(debugShown, 1);
}

TEST_F(UserMerge, WithoutAMenuTheSwitchesAreStillRecorded) {
  // Replaces the fixture's callbacks with an empty set; the flags must be recorded all the same.
  ValuesPasser::menuSwitches = ValuesPasser::MenuSwitches{};
  ASSERT_NE(state->GetUser(Json(R"({"CheatMode":true,"DebugMode":true})")), nullptr);
  EXPECT_TRUE(state->user.CheatMode);
  EXPECT_TRUE(state->user.DebugMode);
}

}  // namespace
