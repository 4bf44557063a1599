// The parental gate in front of the system service's way out: a Persian sum answered from numbered choices;
// only the right answer opens the address, exactly once; every other ending opens nothing and says so in the log.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/core/RandomSource.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Services.h"
#include "platform/gate/GateChallenge.h"
#include "platform/gate/ParentalGate.h"
#include "platform/system/RecordingSystem.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using platform::GateChallenge;
using platform::ParentalGate;

TEST(GateChallengeDraw, TheSumIsAmongDistinctChoicesAndWrittenInPersianWords) {
  // The fixed seed makes the 500 draws the same on every run, so a failure can be repeated.
  engine::RandomSource random(7);
  for (int i = 0; i < 500; ++i) {
    const GateChallenge c = GateChallenge::Draw(random);
    ASSERT_GE(c.first, 6);
    ASSERT_LE(c.first, 19);
    ASSERT_GE(c.second, 6);
    ASSERT_LE(c.second, 19);
    // rightChoice is an index into choices, not the answer itself. With both terms from 6 to 19
    // the sum lies between 12 and 38.
    ASSERT_EQ(c.choices[static_cast<size_t>(c.rightChoice)], c.sum());
    const std::set<int> distinct(c.choices.begin(), c.choices.end());
    ASSERT_EQ(distinct.size(), c.choices.size()) << "choice values repeat";
    for (int v : c.choices) ASSERT_GT(v, 0);
    ASSERT_NE(c.question.find(platform::PersianNumberWord(c.first)), std::string::npos);
    ASSERT_NE(c.question.find(platform::PersianNumberWord(c.second)), std::string::npos);
    ASSERT_EQ(c.question.find_first_of("0123456789"), std::string::npos) << "no digits give the terms away";
  }
}

TEST(GateChallengeDraw, PersianNumberWordsAndDigits) {
  struct Case {
    int n;
    const char* word;
    const char* digits;
  };
  // The rows cover a single digit, the teens, a bare ten, a ten and a unit joined by "and", and
  // zero. 38 is also the largest sum the gate can ask for, 19 + 19.
  for (const Case& c : {Case{7, "هفت", "۷"}, Case{12, "دوازده", "۱۲"}, Case{19, "نوزده", "۱۹"},
                        Case{20, "بیست", "۲۰"}, Case{38, "سی و هشت", "۳۸"}, Case{0, "صفر", "۰"}}) {
    EXPECT_EQ(platform::PersianNumberWord(c.n), c.word) << c.n;
    EXPECT_EQ(platform::PersianDigits(c.n), c.digits) << c.n;
  }
  // Beyond the words it knows, the function falls back to plain ASCII digits.
  EXPECT_EQ(platform::PersianNumberWord(100), "100") << "out of the words' range";
}

// Puts a recording system service behind a real gate, with a full-screen app button under both.
// Opened addresses land in system->openedAddresses, and presses that get past the overlay are
// counted in appPresses, so a test can tell both what was opened and what leaked through.
class Gate : public testing_support::EngineTest {
 protected:
  // The gate gets a fixed seed, so its questions repeat from run to run. The button fills the
  // screen so that a press slipping past the gate hits it wherever it lands. The closing Step lets
  // the new objects go through a frame before a test uses them.
  void SetUp() override {
    system = std::make_shared<platform::RecordingSystem>();
    platform::Services::SetSystem(system);
    gate = std::make_shared<ParentalGate>(99);
    platform::Services::SetParentalGate(gate);
    // The app behind the gate: a full-screen button.
    GameObject* app = GameObject::Create("App");
    app->AddComponent<engine::Canvas>();
    GameObject* button = GameObject::Create("AppButton");
    button->transform().SetParent(&app->transform(), false);
    // Anchors at opposite corners with a zero size delta stretch the button over its whole parent.
    button->AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
      r.anchorMin = {0, 0};
      r.anchorMax = {1, 1};
      r.sizeDelta = {0, 0};
    });
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>()->onClick.AddListener([this] { ++appPresses; });
    Step();
  }

  // Throws on a missing object, so the test fails with the path in its message instead of
  // dereferencing null.
  GameObject& Control(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go) throw std::runtime_error("no " + path);
    return *go;
  }
  // The tap needs frames to run before its effect can be checked, hence the two steps.
  void TapChoice(int index) {
    Tap(Control(ParentalGate::ChoicePath(index)));
    StepFrames(2);
  }
  // The neighbour of the right choice, wrapping at the end: if the right one is the last index,
  // this gives 0. It reads the current challenge, so call it only while the gate is asking.
  int Wrong() const { return (gate->challenge()->rightChoice + 1) % GateChallenge::kChoices; }

  std::shared_ptr<platform::RecordingSystem> system;
  std::shared_ptr<ParentalGate> gate;
  int appPresses = 0;
};

TEST_F(Gate, OnlyTheRightAnswerOpensExactlyTheAddressAndEveryOtherEndingOpensNothing) {
  struct Case {
    const char* name;
    int how;  // 0 right, 1 wrong, 2 close
    const char* logLine;
  };
  // The three endings run one after another on the same gate, so each row also shows that the gate
  // can ask again after the ending before it. appPresses is not reset between rows and must stay 0
  // through them all.
  for (const Case& c : {Case{"wrong", 1, "Parental gate: wrong answer, nothing opened"},
                        Case{"close", 2, "Parental gate: closed, nothing opened"},
                        Case{"right", 0, "Parental gate: right answer, opening bazaar://details?id=x"}}) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    // The recorder is shared by all rows, so addresses from an earlier one must not count here.
    system->openedAddresses.clear();
    // The call goes through Services, where the gate stands in front. Calling the recorder in
    // system directly would go past it.
    platform::Services::system().OpenURL("bazaar://details?id=x");
    EXPECT_TRUE(system->openedAddresses.empty()) << "asked, not opened";
    ASSERT_TRUE(gate->isAsking());
    // The challenge is there as soon as the address is asked for; the overlay's objects are looked
    // up after a frame has run.
    Step();
    ASSERT_NE(GameObject::Find(ParentalGate::kRootName), nullptr);
    const std::string question = Control("ParentalGate/Panel/Question").GetComponent<engine::Text>()->text;
    EXPECT_EQ(question, gate->challenge()->question);
    // The label shows the sum in Persian digits while the question spells its terms in words, so
    // the two cannot be matched by their characters.
    const std::string label = Control(ParentalGate::ChoicePath(gate->challenge()->rightChoice) + "/Label")
                                  .GetComponent<engine::Text>()
                                  ->text;
    EXPECT_EQ(label, platform::PersianDigits(gate->challenge()->sum()));
    if (c.how == 0) TapChoice(gate->challenge()->rightChoice);
    else if (c.how == 1) TapChoice(Wrong());
    else {
      Tap(Control(ParentalGate::ClosePath()));
      StepFrames(2);
    }
    EXPECT_EQ(system->openedAddresses,
              c.how == 0 ? std::vector<std::string>{"bazaar://details?id=x"} : std::vector<std::string>{});
    EXPECT_TRUE(log.Contains(c.logLine));
    EXPECT_FALSE(gate->isAsking());
    EXPECT_EQ(GameObject::Find(ParentalGate::kRootName), nullptr) << "the overlay is gone";
    EXPECT_EQ(appPresses, 0) << "no press went through to the app";
  }
  // The app is back in reach.
  Tap(Control("App/AppButton"));
  StepFrames(2);
  EXPECT_EQ(appPresses, 1);
}

// An address that arrives while the gate is asking is refused with a log line, not queued. After
// the right answer only the first address has been opened.
TEST_F(Gate, TheShadeKeepsPressesFromTheAppAndASecondAddressWaitsForNoOne) {
  engine::LogCapture log;
  platform::Services::system().OpenURL("https://a.example/");
  platform::Services::system().OpenURL("https://b.example/");
  EXPECT_TRUE(log.Contains("not opening https://b.example/"));
  Step();
  Tap(Control("App/AppButton"));  // under the shade
  StepFrames(2);
  EXPECT_EQ(appPresses, 0);
  EXPECT_TRUE(gate->isAsking()) << "a press on the shade answers nothing";
  TapChoice(gate->challenge()->rightChoice);
  EXPECT_EQ(system->openedAddresses, std::vector<std::string>{"https://a.example/"});
}

TEST_F(Gate, TheBackKeyClosesTheGateAndDoesNotReachTheAppBehindIt) {
  // The gate's hook is added before the probe. The probe plays the app: it counts the back key
  // only in frames where the gate has left it in place.
  const int hook = harness().engine().AddFrameHook(engine::FrameHook::Input, [this] { gate->InputPoint(); });
  int backSeen = 0;
  const int probe = harness().engine().AddFrameHook(engine::FrameHook::Input, [&] {
    if (harness().engine().input().backKey()) ++backSeen;
  });
  platform::Services::system().OpenURL("https://a.example/");
  harness().engine().input().BackKey();
  Step();
  EXPECT_FALSE(gate->isAsking());
  EXPECT_EQ(gate->lastOutcome(), ParentalGate::Outcome::Closed);
  EXPECT_EQ(backSeen, 0) << "the back key was the gate's";
  // The same key pressed again with the gate closed must now reach the probe, which shows that the
  // earlier zero was the gate's doing and not a dead probe.
  harness().engine().input().BackKey();
  Step();
  EXPECT_EQ(backSeen, 1) << "without the gate it is the app's again";
  EXPECT_TRUE(system->openedAddresses.empty());
  // The probe holds a reference to the local backSeen, so it must be removed before this function
  // returns.
  harness().engine().RemoveFrameHook(probe);
  harness().engine().RemoveFrameHook(hook);
}

// A scene change ends the question as Dropped, which is kept apart from Closed, the outcome of the
// back key. Both open nothing.
TEST_F(Gate, LeavingTheSceneWhileTheGateAsksOpensNothing) {
  testing_support::HarnessOptions options;
  options.buildList = {{"One", [] {}}, {"Two", [] {}}};
  // The restart brings up an engine with two empty scenes. The recorder and the gate are then
  // installed again so that this engine uses them.
  Restart(std::move(options));
  platform::Services::SetSystem(system);
  platform::Services::SetParentalGate(gate);
  // The first scene must be running before the address is asked for, so that the overlay belongs
  // to a scene that can end.
  engine::SceneManager::LoadScene(0);
  StepFrames(2);
  engine::LogCapture log;
  platform::Services::system().OpenURL("https://a.example/");
  ASSERT_TRUE(gate->isAsking());
  engine::SceneManager::LoadScene(1);
  StepFrames(3);
  EXPECT_FALSE(gate->isAsking());
  EXPECT_EQ(gate->lastOutcome(), ParentalGate::Outcome::Dropped);
  EXPECT_TRUE(system->openedAddresses.empty());
  EXPECT_TRUE(log.Contains("Parental gate: its scene ended, nothing opened"));
  // The next address asks again.
  platform::Services::system().OpenURL("https://c.example/");
  EXPECT_TRUE(gate->isAsking());
}

TEST(GateSeed, TheSameSeedAsksTheSameQuestionsAndTheEnginesDrawsStayAsTheyAre) {
  // Runs one engine and one gate and returns five questions followed by the engine's next random
  // number, or only that number when ask is false. The engine's seed is 5 in every run; only the
  // gate's seed varies.
  auto questions = [](uint64_t seed, bool ask) {
    testing_support::HarnessOptions options;
    options.seed = 5;
    testing_support::EngineHarness h(std::move(options));
    auto rec = std::make_shared<platform::RecordingSystem>();
    platform::Services::SetSystem(rec);
    auto g = std::make_shared<ParentalGate>(seed);
    platform::Services::SetParentalGate(g);
    std::vector<std::string> out;
    for (int i = 0; i < 5 && ask; ++i) {
      platform::Services::system().OpenURL("https://a.example/");
      out.push_back(g->challenge()->question);
      // Each question has to be ended before the next address, because a gate that is still asking
      // turns a second one away.
      g->Close();
    }
    out.push_back(std::to_string(engine::Random::Range(0, 1000000)));  // the engine's next draw
    return out;
  };
  const auto a = questions(1, true), b = questions(1, true), c = questions(2, true), none = questions(1, false);
  EXPECT_EQ(a, b);
  // The last element is left out because it is the engine's number, which does not depend on the
  // gate's seed.
  EXPECT_NE(std::vector(a.begin(), a.end() - 1), std::vector(c.begin(), c.end() - 1));
  // Five questions against none: had the gate used the engine's random source, the number drawn
  // afterwards would differ.
  EXPECT_EQ(a.back(), none.back()) << "the gate draws nothing from the engine's source";
}

// With no gate set, Services hands out the recorder itself, as the comparison of addresses shows,
// and OpenURL takes effect without a question.
TEST_F(Gate, WithoutAGateTheServiceOpensAtOnce) {
  platform::Services::SetParentalGate(nullptr);
  platform::Services::system().OpenURL("https://a.example/");
  EXPECT_EQ(system->openedAddresses, std::vector<std::string>{"https://a.example/"});
  EXPECT_EQ(&platform::Services::system(), system.get());
}

}  // namespace
