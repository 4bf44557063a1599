// What a story page says and what it needs agree: each page's line in assets/tools/narration.tsv names the
// touches its next button waits for, its scene is wired for exactly those (every prop event that counts comes
// from a named prop), doing them shows the button after the narration and leaving the last one out does not,
// and the page's caption is that line, in Persian.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/ScenePlan.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Text.h"
#include "tests/scenes/PageTouches.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/scenes/StoryText.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;

namespace {

using page_touches::Touch;

// Checks each story page from its number, which gives both the key of its narration line and the
// name of its scene. One part compares data only: it walks the scene's plan for listeners that
// count towards the next button and matches their objects with the touches in the line. The other
// part runs the scene, to compare caption and clip with the line and to perform the touches and
// watch the button. The table is read once and shared by the tests, while each running test has
// its own engine.
std::string PageName(int page) { return (page < 10 ? "page0" : "page") + std::to_string(page); }
std::string SceneName(int page) { return (page < 10 ? "Scene0" : "Scene") + std::to_string(page); }

// The paths of the objects whose events call the next button's IncreaseEventCount, and the button's count.
struct Wiring {
  // An object appears once for each listener it has, so one with two counting events is in here
  // twice.
  std::multiset<std::string> feeders;
  // Stays 1, the narration alone, when the scene file does not set the count.
  int eventNeededCount = 1;
};

// Walks the whole tree, as both the button and the props can sit at any depth.
void CollectWiring(const scenefile::PlanNode& node, Wiring& wiring) {
  if (const auto* components = node.desc.if_contains("components"); components && components->is_array()) {
    for (const auto& c : components->as_array()) {
      const auto& component = c.as_object();
      if (component.at("type").as_string() == "NextButtonBehaviourScript") {
        if (const auto* n = component.if_contains("eventNeededCount")) wiring.eventNeededCount = n->to_number<int>();
      }
      for (const auto& [key, value] : component) {
        // Listener lists stand under different event names, so every array of a component is
        // tried. Plain arrays such as a position hold numbers and drop out at the is_object test.
        if (!value.is_array()) continue;
        for (const auto& listener : value.as_array())
          if (listener.is_object() && listener.as_object().contains("method") &&
              listener.as_object().at("method").as_string() == "IncreaseEventCount")
            wiring.feeders.insert(node.path);
      }
    }
  }
  for (const auto& child : node.children) CollectWiring(child, wiring);
}

// A scene that cannot be read has already failed the test through its errors; the empty wiring
// returned then merely lets the caller go on.
Wiring ReadWiring(const std::string& scene) {
  const auto read = scenefile::ReadSceneFile(AssetsFolder() / "scenes" / (scene + ".json"), AssetsFolder() / "scenes",
                                             AppRegistry());
  for (const auto& e : read.errors) ADD_FAILURE() << e;
  Wiring wiring;
  if (!read.ok()) return wiring;
  for (const auto& root : read.plan->roots) CollectWiring(root, wiring);
  return wiring;
}

// The added slash keeps siblings apart: "Room/Cat" is inside "Room", but "Room2/Cat" is not. rfind
// with position 0 matches at the start of the path only.
bool SameOrInside(const std::string& path, const std::string& ancestor) {
  return path == ancestor || path.rfind(ancestor + "/", 0) == 0;
}

class StoryPage : public ::testing::TestWithParam<int> {
 protected:
  static const std::map<std::string, story_text::NarrationLine>& Lines() {
    static const auto lines = story_text::ReadNarration(AssetsFolder() / "tools" / "narration.tsv");
    return lines;
  }
  // Throws for a page without a line, which fails that test at once and leaves the other pages to
  // run.
  const story_text::NarrationLine& Line() {
    const auto it = Lines().find(PageName(GetParam()));
    if (it == Lines().end()) throw std::runtime_error("narration.tsv has no line " + PageName(GetParam()));
    return it->second;
  }
  scenes_test::ResourcesRoot root_{AssetsFolder()};
};

TEST_P(StoryPage, ItsWiringCountsExactlyTheTouchesItsLineNames) {
  const std::vector<Touch> touches = page_touches::ParseNeeds(Line().needs);
  const Wiring wiring = ReadWiring(SceneName(GetParam()));
  // A line that names two touches needs a count of 3: with 2 the button would come one touch
  // early, with 4 it would never come from these events.
  EXPECT_EQ(wiring.eventNeededCount, 1 + static_cast<int>(touches.size()))
      << "the next button counts the narration and one event per touch the line names (" << Line().needs << ")";
  // A line may name the same target more than once; the count above includes each touch, while the
  // matching below needs each target once.
  std::set<std::string> named;
  for (const Touch& t : touches) named.insert(t.target);
  // A prop that counts is one the line names, or holds one (grandma counts when her hands are tapped).
  for (const std::string& feeder : wiring.feeders) {
    bool found = false;
    for (const std::string& n : named) found = found || SameOrInside(n, feeder);
    EXPECT_TRUE(found) << feeder << " counts towards the next button, but the line names no touch of it";
  }
  // The same match the other way round: the first loop finds props that count without being named,
  // this one finds named props that do not count.
  for (const std::string& n : named) {
    bool found = false;
    for (const std::string& feeder : wiring.feeders) found = found || SameOrInside(n, feeder);
    EXPECT_TRUE(found) << "the line names " << n << ", but nothing of it counts towards the next button";
  }
}

// The text is tested for its letters first, so that a caption equal to a wrong line, such as one
// left in English, still fails.
TEST_P(StoryPage, ItsCaptionIsItsNarrationLineInPersian) {
  EXPECT_TRUE(story_text::HasPersianLetters(Line().text)) << Line().text;
  EXPECT_FALSE(story_text::HasLatinLetters(Line().text)) << Line().text;

  auto list = scenefile::LoadBuildList(AssetsFolder() / "scenes", AppRegistry());
  ASSERT_TRUE(list.ok());
  testing_support::HarnessOptions options;
  options.buildList = std::move(list.scenes);
  testing_support::EngineHarness harness(std::move(options));
  SceneManager::LoadScene(SceneName(GetParam()));
  harness.StepFrames(2);
  GameObject* caption = GameObject::Find("Caption/Panel/Line");
  ASSERT_NE(caption, nullptr) << "the page has no caption";
  EXPECT_TRUE(caption->activeInHierarchy());
  ASSERT_NE(caption->GetComponent<Text>(), nullptr);
  EXPECT_EQ(caption->GetComponent<Text>()->text, Line().text);
  auto* narration = GameObject::Find("NextButton")->GetComponent<AudioSource>();
  ASSERT_TRUE(narration && narration->clip);
  EXPECT_EQ(narration->clip->name(), PageName(GetParam())) << "the narration speaks the same line";
  // The generator speaks 7 to 10 characters a second: a clip left from another line is too long or too short.
  const double perSecond = static_cast<double>(story_text::CodePoints(Line().text).size()) / narration->clip->length();
  // The limits lie a little outside the usual pace. A line of 40 characters with a 5 second clip
  // gives 8 and passes; an 8 second clip gives 5 and a 3 second clip about 13, and both fail.
  EXPECT_GT(perSecond, 6.0) << "the clip is long for its line: regenerate it (tools/make_sound.sh)";
  EXPECT_LT(perSecond, 11.0) << "the clip is short for its line: regenerate it (tools/make_sound.sh)";
}

class StoryPageFlow : public StoryPage {
 protected:
  void SetUp() override {
    harness_ = scenes_test::ShippedScenesHarness();
    ASSERT_TRUE(harness_);
    SceneManager::LoadScene(SceneName(GetParam()));
    harness_->StepFrames(2);
    ASSERT_EQ(SceneManager::GetActiveScene().name, SceneName(GetParam()));
  }

  // The button counts as shown only when it can be both seen and tapped; either component alone is
  // not enough.
  bool NextShown() {
    GameObject& next = Object("NextButton");
    return next.GetComponent<CircleCollider2D>()->enabled() && next.GetComponent<SpriteRenderer>()->enabled();
  }
  // Gives 0 when the source or its clip is absent, which the test's first assertion then rejects.
  double Narration() {
    auto* source = Object("NextButton").GetComponent<AudioSource>();
    return source && source->clip ? source->clip->length() : 0;
  }
  GameObject& Object(const std::string& path) { return page_touches::Object(path); }

  std::unique_ptr<testing_support::EngineHarness> harness_;
};

TEST_P(StoryPageFlow, DoingWhatItsLineSaysShowsTheNextButtonAndOneTouchLessDoesNot) {
  const std::vector<Touch> steps = page_touches::Steps(page_touches::ParseNeeds(Line().needs));
  ASSERT_GT(Narration(), 1.0);
  // Writing i + 1 < size, and not i < size - 1, keeps the loop from running on an empty list,
  // where the unsigned subtraction would wrap round.
  for (size_t i = 0; i + 1 < steps.size(); ++i) page_touches::Do(*harness_, steps[i]);
  // The wait covers the full narration with time to spare, so when the button is still hidden
  // afterwards, the last touch is the one thing left to blame.
  harness_->RunFor(Narration() + 1.5);
  if (steps.empty()) {
    EXPECT_TRUE(NextShown()) << "a page that asks for nothing opens after its narration";
    return;
  }
  EXPECT_FALSE(NextShown()) << "the next button came without the line's last touch";
  page_touches::Do(*harness_, steps.back());
  EXPECT_TRUE(NextShown()) << "the touches the line names (" << Line().needs << ") leave the child on the page";
}

// The end of the range is exclusive: pages 1 to 15 run, named Scene01 to Scene15. A new page needs
// both ranges raised.
INSTANTIATE_TEST_SUITE_P(Pages, StoryPage, ::testing::Range(1, 16), [](const auto& p) { return SceneName(p.param); });
INSTANTIATE_TEST_SUITE_P(Pages, StoryPageFlow, ::testing::Range(1, 16),
                         [](const auto& p) { return SceneName(p.param); });

}  // namespace
