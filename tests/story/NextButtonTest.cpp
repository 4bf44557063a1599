/*
 * Checks a button that appears once enough events have happened, where the end of the narration
 * counts as one event and prop events supply the rest. MakeButton builds it hidden, with a silent
 * clip of a chosen length or none at all. A test lets time pass for the narration, calls
 * IncreaseEventCount for the props and asks Shown for the result. Both sources add to the same
 * counter on the component.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "story/NextButtonBehaviourScript.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class NextButton : public EngineTest {
 protected:
  // A hidden button whose source holds a narration of `narrationSeconds` (none when negative).
  NextButtonBehaviourScript* MakeButton(int needed, double narrationSeconds = 2.0) {
    GameObject* go = GameObject::Create("next");
    go->AddComponent<BoxCollider2D>([](BoxCollider2D& c) { c.SetEnabled(false); });
    go->AddComponent<SpriteRenderer>([](SpriteRenderer& r) { r.SetEnabled(false); });
    go->AddComponent<AudioSource>([&](AudioSource& a) {
      if (narrationSeconds < 0) return;
      // At 1000 samples a second on one channel, 2.0 s becomes 2000 zero samples.
      const auto frames = static_cast<size_t>(narrationSeconds * 1000);
      a.clip = std::make_shared<AudioClip>("narration", 1000, 1, std::vector<std::int16_t>(frames));
    });
    // Added last, because the behaviour takes the AudioSource from its object when it is created.
    return go->AddComponent<NextButtonBehaviourScript>([&](NextButtonBehaviourScript& b) {
      b.eventNeededCount = needed;
      b.eventHappendCount = 7;  // creation starts the count afresh
    });
  }

  static bool Shown(NextButtonBehaviourScript* b) {
    const bool collider = b->gameObject()->GetComponent<BoxCollider2D>()->enabled();
    const bool renderer = b->gameObject()->GetComponent<SpriteRenderer>()->enabled();
    EXPECT_EQ(collider, renderer) << "collider and renderer go on together";
    return collider && renderer;
  }
};

TEST_F(NextButton, TakesItsOwnSourceAndCountsTheNarrationAfterItsLengthPlusOneSecond) {
  auto* b = MakeButton(1, 2.0);
  EXPECT_EQ(b->au.get(), b->gameObject()->GetComponent<AudioSource>());
  EXPECT_EQ(b->eventHappendCount, 0);
  // The 2 s clip plus 1 s is due at 3.0 s, so 2.9 s is just too early and the 3.05 s reached below
  // is past it.
  RunFor(2.9);
  EXPECT_EQ(b->eventHappendCount, 0);
  EXPECT_FALSE(Shown(b));
  RunFor(0.15);
  EXPECT_EQ(b->eventHappendCount, 1);
  EXPECT_TRUE(Shown(b));
}

// The length of shownAfterEachEvent also sets how many prop events the test sends after the
// narration.
struct CountCase {
  const char* name;
  int needed;
  int propEventsBeforeNarration;
  // Whether the button is shown after each further prop event that follows the narration.
  std::vector<bool> shownAfterEachEvent;
  bool shownAfterNarration;
  // GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class NextButtonCounts : public NextButton, public ::testing::WithParamInterface<CountCase> {};

TEST_P(NextButtonCounts, ShowsExactlyWhenTheCountIsReachedAndStaysShown) {
  const CountCase c = GetParam();
  auto* b = MakeButton(c.needed, 1.0);
  for (int i = 0; i < c.propEventsBeforeNarration; ++i) b->IncreaseEventCount();
  // The 1 s clip counts at 2.0 s, so the narration event is in by now.
  RunFor(2.1);
  EXPECT_EQ(Shown(b), c.shownAfterNarration);
  for (size_t i = 0; i < c.shownAfterEachEvent.size(); ++i) {
    b->IncreaseEventCount();
    EXPECT_EQ(Shown(b), c.shownAfterEachEvent[i]) << "after prop event " << i + 1;
  }
}

// In the first case the narration makes 1, the next events make 2 and 3, and the button appears at
// 3 and stays through 4 and 5. With 0 or -1 needed it stays hidden, although the count is at or
// above that number from the start.
INSTANTIATE_TEST_SUITE_P(
    Pages, NextButtonCounts,
    ::testing::Values(CountCase{"NarrationAndTwoEvents", 3, 0, {false, true, true, true}, false},
                      CountCase{"EventsBeforeNarration", 3, 2, {true}, true},
                      CountCase{"NarrationAlone", 1, 0, {true}, true},
                      CountCase{"ZeroNeverShows", 0, 0, {false, false, false}, false},
                      CountCase{"NegativeNeverShows", -1, 1, {false, false}, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(NextButton, WithoutNarrationClipOnlyPropEventsCount) {
  LogCapture log;
  auto* b = MakeButton(2, -1);
  RunFor(5.0);
  EXPECT_EQ(b->eventHappendCount, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no narration clip"));
  // Needing two with no narration means both must come from props: the first leaves the button
  // hidden, the second shows it.
  b->IncreaseEventCount();
  EXPECT_FALSE(Shown(b));
  b->IncreaseEventCount();
  EXPECT_TRUE(Shown(b));
}

}  // namespace
