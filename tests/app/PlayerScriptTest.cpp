/*
 * Checks how the JSON text of a player script turns into a list of steps, without carrying out a
 * step. ParseScript takes the text and a file name and gives back either the steps or an error
 * text, so the tests of good scripts assert the result before they look inside it. Those tests
 * then compare fields step by step, by position in the list. The refused scripts sit in a table,
 * each with a piece of the message it must cause, and the last test goes just past the limits on
 * steps and bytes. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlayerScript.h"

using namespace storybook;
using A = ScriptStep::Action;

namespace {

TEST(PlayerScript, EveryActionReadsWithItsFields) {
  const auto r = ParseScript(R"([
    {"at": 1.5, "action": "tap", "path": "Canvas/Play"},
    {"after": 0.25, "action": "press", "path": "Wolf"},
    {"action": "release", "path": "Wolf"},
    {"action": "drag", "path": "Spoon", "to": "Basket", "frames": 4},
    {"action": "drag", "path": "Spoon", "by": [-120, 30.5]},
    {"action": "back", "if": {"scene": "VelmoraScene"}},
    {"action": "wait-scene", "scene": 17, "timeout": 3},
    {"action": "wait-active", "path": "NextButton", "tappable": true, "if": {"inactive": "PauseMenu"}},
    {"action": "screenshot", "file": "menu.png", "if": {"active": "MenuCanvas"}},
    {"action": "set-pref", "key": "Vote", "value": 1},
    {"action": "log", "text": "done"},
    {"action": "quit"},
    {"action": "wait-browser", "contains": "/games/", "timeout": 4},
    {"action": "browser-close", "if": {"tappable": "Popup/Close"}}
  ])", "s.json");
  // The steps can be reached only through a successful result, so this has to stop the test, and
  // it prints the parser's message when it does.
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ((*r).size(), 14u);
  // Indexes count from 0 in the order of the text above, so a step put in the middle shifts all
  // the checks after it.
  const auto& s = (*r);
  EXPECT_EQ(s[0].action, A::Tap);
  EXPECT_EQ(s[0].at, 1.5);
  EXPECT_EQ(s[0].path, "Canvas/Play");
  EXPECT_EQ(s[1].after, 0.25);
  EXPECT_EQ(s[3].to, "Basket");
  EXPECT_EQ(s[3].frames, 4);
  // "by" is optional, since a drag may name a target with "to" instead, and it must be present
  // before its pair is read.
  ASSERT_TRUE(s[4].by);
  EXPECT_EQ(s[4].by->first, -120.0f);
  ASSERT_TRUE(s[5].when);
  EXPECT_EQ(s[5].when->kind, ScriptCondition::Kind::Scene);
  EXPECT_EQ(s[5].when->scene.name, std::string("VelmoraScene"));
  // A scene is given by name or by build index, and the JSON kind decides which: the number 17
  // fills the index and leaves the name empty, while text does the reverse.
  EXPECT_EQ(s[6].scene.index, 17);
  EXPECT_FALSE(s[6].scene.name);
  EXPECT_EQ(s[6].timeout, 3.0);
  EXPECT_TRUE(s[7].tappable);
  EXPECT_EQ(s[7].when->kind, ScriptCondition::Kind::Inactive);
  EXPECT_EQ(s[8].when->path, "MenuCanvas");
  // The value is kept as JSON, and as_int64 throws if the 1 was read as another kind of number.
  EXPECT_EQ(s[9].value.as_int64(), 1);
  EXPECT_EQ(s[11].action, A::Quit);
  // The step's own number counts from 1, so index 11 is step 12. It is the number that error
  // messages show.
  EXPECT_EQ(s[11].number, 12);
  EXPECT_EQ(s[12].action, A::WaitBrowser);
  // The "contains" text of wait-browser lands in the same field, text, and not in one of its own.
  EXPECT_EQ(s[12].text, "/games/");
  EXPECT_EQ(s[12].timeout, 4.0);
  EXPECT_EQ(s[13].action, A::BrowserClose);
  EXPECT_EQ(s[13].when->kind, ScriptCondition::Kind::Tappable);
  EXPECT_EQ(s[13].when->path, "Popup/Close");
}

TEST(PlayerScript, ExpectOpenSceneAndWaitRealReadWithTheirFields) {
  using K = ScriptExpectation::Kind;
  const auto r = ParseScript(R"([
    {"action": "expect", "active": "Menu/PlayButton"},
    {"action": "expect", "inactive": "PauseMenu", "timeout": 2},
    {"action": "expect", "tappable": "NextButton"},
    {"action": "expect", "scene": 19},
    {"action": "expect", "pref": "Vote", "value": 4, "kind": "int"},
    {"action": "expect", "pref": "Name"},
    {"action": "expect", "event": "AppStart", "service": "events"},
    {"action": "expect", "event": ["Tapsell", "Deema"], "params": {"adType": "RewardedVideo"}},
    {"action": "open-scene", "scene": "Cartoons"},
    {"action": "open-scene", "scene": 2},
    {"action": "wait-real", "seconds": 0.5}
  ])", "s.json");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ((*r).size(), 11u);
  const auto& s = (*r);
  EXPECT_EQ(s[0].action, A::Expect);
  EXPECT_EQ(s[0].expect.kind, K::Active);
  EXPECT_EQ(s[0].expect.path, "Menu/PlayButton");
  EXPECT_EQ(s[0].timeout, 0.0) << "an expect checks once unless given a timeout";
  EXPECT_EQ(s[1].expect.kind, K::Inactive);
  EXPECT_EQ(s[1].timeout, 2.0);
  EXPECT_EQ(s[2].expect.kind, K::Tappable);
  EXPECT_EQ(s[3].expect.kind, K::Scene);
  EXPECT_EQ(s[3].expect.scene.index, 19);
  EXPECT_EQ(s[4].expect.kind, K::Pref);
  // A "kind" in the script narrows the check to that type; the pref step below without one gets
  // Any.
  EXPECT_EQ(s[4].expect.prefKind, ScriptExpectation::PrefKind::Int);
  ASSERT_TRUE(s[4].expect.value);
  EXPECT_EQ(s[4].expect.value->as_int64(), 4);
  // With neither value nor kind the step asks only that the pref is set, so the missing value must
  // stay empty and not become a default.
  EXPECT_FALSE(s[5].expect.value);
  EXPECT_EQ(s[5].expect.prefKind, ScriptExpectation::PrefKind::Any);
  // A single name is stored as a list of one, so one name and several are held in the same form.
  EXPECT_EQ(s[6].expect.names, std::vector<std::string>{"AppStart"});
  EXPECT_EQ(s[6].expect.service, "events");
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(s[7].expect.names, (std::vector<std::string>{"Tapsell", "Deema"}));
  EXPECT_EQ(s[7].expect.params.at("adType").as_string(), "RewardedVideo");
  EXPECT_EQ(s[8].action, A::OpenScene);
  EXPECT_EQ(s[8].scene.name, std::string("Cartoons"));
  EXPECT_EQ(s[9].scene.index, 2);
  EXPECT_EQ(s[10].action, A::WaitReal);
  EXPECT_EQ(s[10].seconds, 0.5);
}

TEST(PlayerScript, RefusedScriptsNameTheStepAndTheFault) {
  // Each script has one fault and is otherwise well formed, so the fragment can come only from the
  // rule under test. In the "jump" case the first step is good, which shows that the number named
  // is that of the faulty step. Several values lie just outside a range: 0 frames where 1 to 600
  // are allowed, or a pref of 3000000000, above the 32-bit maximum of 2147483647. Zero is refused
  // as a timeout for wait-active, although an expect without a timeout has 0.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"steps": []})", "a script is a JSON list of steps"},
      {R"([{"action": "tap"]})", "not valid JSON"},
      {R"([42])", "step 1: must be a JSON object"},
      {R"([{"path": "x"}])", "step 1: needs \"action\""},
      {R"([{"action": "quit"}, {"action": "jump"}])", "step 2: unknown action \"jump\""},
      {R"([{"action": "tap", "path": "a", "colour": 1}])", "unknown key \"colour\""},
      {R"([{"action": "tap"}])", "needs \"path\""},
      {R"([{"action": "tap", "path": ""}])", "\"path\" must be text"},
      {R"([{"action": "quit", "at": 1, "after": 2}])", "not both"},
      {R"([{"action": "quit", "at": -1}])", "\"at\" is out of range"},
      {R"([{"action": "quit", "after": "soon"}])", "\"after\" must be a number of seconds"},
      {R"([{"action": "wait-scene", "scene": 1.5}])", "scene name (text) or a build index"},
      {R"([{"action": "wait-scene"}])", "needs \"scene\""},
      {R"([{"action": "wait-active", "path": "x", "timeout": 0}])", "\"timeout\" is out of range"},
      {R"([{"action": "wait-active", "path": "x", "tappable": 1}])", "\"tappable\" must be true or false"},
      {R"([{"action": "wait-browser", "contains": ""}])", "\"contains\" must be text of 1 to 1000 bytes"},
      {R"([{"action": "browser-close", "path": "x"}])", "unknown key \"path\""},
      {R"([{"action": "drag", "path": "x"}])", "drag needs one of"},
      {R"([{"action": "drag", "path": "x", "to": "y", "by": [1, 2]}])", "drag needs one of"},
      {R"([{"action": "drag", "path": "x", "by": [1]}])", "\"by\" must be [dx, dy]"},
      {R"([{"action": "drag", "path": "x", "to": "y", "frames": 0}])", "\"frames\" must be 1 to 600"},
      {R"([{"action": "set-pref", "key": "k", "value": true}])", "set-pref needs \"value\""},
      {R"([{"action": "set-pref", "key": "k", "value": 3000000000}])", "set-pref needs \"value\""},
      {R"([{"action": "back", "if": {"scene": "a", "active": "b"}}])", "\"if\" must be an object"},
      {R"([{"action": "back", "if": {"visible": "b"}}])", "\"if\" must be an object"},
      {R"([{"action": "expect"}])", "expect needs one of"},
      {R"([{"action": "expect", "active": "a", "scene": 1}])", "expect needs one of"},
      {R"([{"action": "expect", "active": "a", "value": 1}])", "belong to an expected \"pref\""},
      {R"([{"action": "expect", "scene": 1, "params": {}}])", "belong to an expected \"event\""},
      {R"([{"action": "expect", "pref": "k", "kind": "bool"}])", "\"kind\" must be"},
      {R"([{"action": "expect", "pref": "k", "value": [1]}])", "\"value\" must be"},
      {R"([{"action": "expect", "event": "e", "service": "ads"}])", "\"service\" must be"},
      {R"([{"action": "expect", "event": "e", "params": [1]}])", "\"params\" must be an object"},
      {R"([{"action": "expect", "event": []}])", "\"event\" must be a name or a list"},
      {R"([{"action": "expect", "event": ["a", 3]}])", "\"event\" must be a name or a list"},
      {R"([{"action": "expect", "active": "a", "timeout": -1}])", "\"timeout\" is out of range"},
      {R"([{"action": "open-scene"}])", "needs \"scene\""},
      {R"([{"action": "open-scene", "scene": -1}])", "scene name (text) or a build index"},
      {R"([{"action": "wait-real"}])", "needs \"seconds\""},
      {R"([{"action": "wait-real", "seconds": "long"}])", "must be a number of seconds"},
      {R"([{"action": "answer-gate", "answer": "maybe"}])", "\"answer\" must be \"right\", \"wrong\" or \"close\""},
      {R"([{"action": "answer-gate"}])", "needs \"answer\""},
  };
  for (const auto& [text, fragment] : cases) {
    const auto r = ParseScript(text, "tour.json");
    EXPECT_FALSE(r) << text;
    // The name passed in must come back in each message, so that a user with several scripts knows
    // which one is meant.
    EXPECT_NE(r.error().find("tour.json"), std::string::npos) << text << ": " << r.error();
    EXPECT_NE(r.error().find(fragment), std::string::npos) << text << ": " << r.error();
  }
}

TEST(PlayerScript, TheGateStepReadsItsAnswerAndTimeout) {
  const auto r = ParseScript(R"([
    {"action": "answer-gate", "answer": "right"},
    {"action": "answer-gate", "answer": "wrong", "timeout": 2},
    {"action": "answer-gate", "answer": "close"}
  ])", "s.json");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ((*r).size(), 3u);
  EXPECT_EQ((*r)[0].action, A::AnswerGate);
  EXPECT_EQ((*r)[0].gateAnswer, ScriptStep::GateAnswer::Right);
  // No timeout was given, so this is the default of a gate step: 10 s, unlike an expect, which
  // starts from 0 and looks once.
  EXPECT_EQ((*r)[0].timeout, 10.0);
  EXPECT_EQ((*r)[1].gateAnswer, ScriptStep::GateAnswer::Wrong);
  EXPECT_EQ((*r)[1].timeout, 2.0);
  EXPECT_EQ((*r)[2].gateAnswer, ScriptStep::GateAnswer::Close);
}

TEST(PlayerScript, ScriptsBeyondTheLimitsAreRefused) {
  std::string many = "[";
  // The <= makes one step more than the limit: with a limit of 3, i runs from 0 to 3 and gives 4
  // steps. The comma goes before each step but the first, and each step is valid by itself, so the
  // count is the only fault. The text must also stay within the byte limit, or the other message
  // would come.
  for (std::size_t i = 0; i <= kMaxScriptSteps; ++i) many += std::string(i ? "," : "") + R"({"action":"back"})";
  many += "]";
  EXPECT_NE(ParseScript(many, "s").error().find("more than"), std::string::npos);
  // Blanks alone are not valid JSON either, so getting the size message shows that the length is
  // checked before the text is parsed.
  EXPECT_NE(ParseScript(std::string(kMaxScriptBytes + 1, ' '), "s").error().find("larger than"), std::string::npos);
}

}  // namespace
