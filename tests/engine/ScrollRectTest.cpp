// Scroll views: the wheel and drags move the content within its ends, a drag is no click, and presses
// that are not on the list leave it alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/Counting.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::ClickCount;
using testing_support::EngineTest;

namespace {

// A 600 x 200 list at (100, 100) on a 1000 x 500 screen; five 200-wide entries, the first 50 from the
// left edge and 100 apart (entry 1 is at 450 to 650 on the screen), so the content spans 1500 (50 after
// the last) and scrolls from 0 to -900.
// A button to the right of the list, and a cover that can be laid over the list.
class Scrolling : public EngineTest {
 protected:
  void SetUp() override {
    Screen::SetResolution(1000, 500);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    view = Child(*canvas, "Scroll View", [](RectTransform& r) {
      r.anchorMin = r.anchorMax = r.pivot = {0, 0};
      r.anchoredPosition = {100, 100};
      r.sizeDelta = {600, 200};
    });
    GameObject* viewport = Child(*view, "Viewport", [](RectTransform& r) {
      r.anchorMin = {0, 0};
      r.anchorMax = {1, 1};
      r.sizeDelta = {0, 0};
    });
    GameObject* contentObject = Child(*viewport, "Content", [](RectTransform& r) {
      r.anchorMin = {0, 0};
      r.anchorMax = {0, 1};
      r.pivot = {0, 0.5f};
      r.sizeDelta = {0, 0};
    });
    content = contentObject->GetComponent<RectTransform>();
    contentObject->AddComponent<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g) {
      g.paddingLeft = 50;
      g.spacing = 100;
    });
    for (int k = 0; k < 5; ++k) {
      GameObject* entry = Child(*contentObject, "Entry" + std::to_string(k), [](RectTransform& r) {
        r.anchorMin = r.anchorMax = {0, 0.5f};
        r.sizeDelta = {200, 150};
      });
      entry->AddComponent<Image>();
      entries.push_back(entry->AddComponent<ClickCount>());
    }
    outside = Child(*canvas, "Outside", [](RectTransform& r) {
      r.anchorMin = r.anchorMax = r.pivot = {0, 0};
      r.anchoredPosition = {800, 100};
      r.sizeDelta = {100, 200};
    });
    outside->AddComponent<Image>();
    outsideButton = outside->AddComponent<ClickCount>();
    cover = Child(*canvas, "Cover", [](RectTransform& r) {
      r.anchorMin = r.anchorMax = r.pivot = {0, 0};
      r.anchoredPosition = {100, 100};
      r.sizeDelta = {300, 200};
    });
    cover->AddComponent<Image>();
    cover->SetActive(false);
    scroll = view->AddComponent<ScrollRect>([this](ScrollRect& s) { s.content = Ref<RectTransform>(content); });
    Step();
  }

  template <class Init>
  static GameObject* Child(GameObject& parent, const std::string& name, Init init) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>(init);
    go->transform().SetParent(&parent.transform());  // with its rectangle, so the layout places it
    return go;
  }

  InputSystem& input() { return harness().engine().input(); }
  float x() const { return content->anchoredPosition.x; }
  // Press at `from`, move by `by` in `moves` even steps (one a frame), release in the frame of the last move.
  void Drag(Vector2 from, Vector2 by, int moves) {
    input().PointerDown(from);
    Step();
    for (int i = 1; i <= moves; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(moves);
      input().PointerMove({from.x + by.x * t, from.y + by.y * t});
      if (i == moves) input().PointerUp({from.x + by.x, from.y + by.y});
      Step();
    }
  }

  GameObject* view = nullptr;
  GameObject* outside = nullptr;
  GameObject* cover = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<ClickCount*> entries;
  ClickCount* outsideButton = nullptr;
};

TEST_F(Scrolling, TheWheelMovesTheContentAndStopsAtBothEnds) {
  struct Case {
    const char* what;
    Vector2 notches;
    Vector2 at;
    float expected;
  };
  const Case cases[] = {
      {"towards the person: later entries", {0, -1}, {300, 200}, -100},
      {"to the right: later entries", {1, 0}, {300, 200}, -200},
      {"away: back", {0, 1}, {300, 200}, -100},
      {"not over the list", {0, -3}, {850, 200}, -100},
      {"far: stops at the last entry", {0, -20}, {300, 200}, -900},
      {"further still", {0, -1}, {300, 200}, -900},
      {"far back: stops at the first", {0, 50}, {300, 200}, 0},
  };
  for (const Case& c : cases) {
    input().Scroll(c.notches, c.at);
    Step();
    EXPECT_FLOAT_EQ(x(), c.expected) << c.what;
  }
}

TEST_F(Scrolling, TheTurnsOfAFrameAddUpAndReadOnlyInThatFrame) {
  input().Scroll({0, -1}, {300, 200});
  input().Scroll({0.5f, -1}, {300, 200});
  Step();
  EXPECT_EQ(Input::scrollDelta(), (Vector2{0.5f, -2}));
  EXPECT_FLOAT_EQ(x(), -250);
  Step();
  EXPECT_EQ(Input::scrollDelta(), (Vector2{0, 0}));
}

TEST_F(Scrolling, ADragMovesTheContentAndIsNoClick) {
  struct Case {
    const char* what;
    Vector2 by;
    int moves;
    float expected;
  };
  const Case cases[] = {
      {"over several frames", {-250, 0}, 5, -250},
      {"only in the release frame", {-250, 0}, 1, -250},
      {"sideways and a little up", {-120, 30}, 4, -120},
      {"past the last entry", {-2000, 0}, 10, -900},
  };
  for (const Case& c : cases) {
    content->anchoredPosition = {0, 0};
    const int pressed = entries[1]->presses;
    const Vector2 onEntry1{500, 200};
    Drag(onEntry1, c.by, c.moves);
    EXPECT_EQ(entries[1]->presses, pressed + 1) << c.what << ": the press reached the entry";
    EXPECT_FLOAT_EQ(x(), c.expected) << c.what;
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0) << c.what;
    for (const ClickCount* e : entries) EXPECT_EQ(e->clicks, 0) << c.what << ": " << e->name();
  }
  // A drag back from the far end stops at the first entry.
  Drag({500, 200}, {3000, 0}, 3);
  EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(Scrolling, ATapOrAPressThatBarelyMovesStillClicks) {
  const Vector2 onEntry1{500, 200};
  input().PointerDown(onEntry1);
  input().PointerUp(onEntry1);
  StepFrames(2);
  EXPECT_EQ(entries[1]->clicks, 1);
  Drag(onEntry1, {-6, 5}, 3);  // under the drag threshold
  EXPECT_EQ(entries[1]->clicks, 2);
  EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(Scrolling, APressThatIsNotOnTheListLeavesItAlone) {
  Drag({850, 200}, {-500, 0}, 5);  // from the button beside the list, across it
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(outsideButton->clicks, 0) << "released elsewhere";
  Drag({50, 200}, {300, 0}, 5);  // from bare canvas left of the list
  EXPECT_FLOAT_EQ(x(), 0);
  cover->SetActive(true);  // drawn over the left half of the list
  Drag({300, 200}, {-250, 0}, 5);
  EXPECT_FLOAT_EQ(x(), 0);
  input().Scroll({0, -1}, {300, 200});
  Step();
  EXPECT_FLOAT_EQ(x(), 0) << "the wheel over the cover";
  input().Scroll({0, -1}, {600, 200});
  Step();
  EXPECT_FLOAT_EQ(x(), -100) << "the wheel over an uncovered entry";
}

TEST_F(Scrolling, AListThatFitsStaysAtItsStart) {
  for (int k = 2; k < 5; ++k) entries[k]->gameObject()->SetActive(false);  // 50 + 500 + 50 fits in 600
  input().Scroll({0, -3}, {300, 200});
  Step();
  EXPECT_FLOAT_EQ(x(), 0);
  Drag({500, 200}, {-200, 0}, 4);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(entries[1]->presses, 1);
  EXPECT_EQ(entries[1]->clicks, 0);
}

TEST_F(Scrolling, AVerticalListScrollsUpAndDownOnly) {
  scroll->horizontal = false;
  scroll->vertical = true;
  // The entries stacked from the top instead: 150 high, 10 apart, 20 below the top; 20 + 5 x 150 + 4 x 10 + 20 =
  // 830 against a 200-high view, so the content scrolls from 0 up to 630.
  for (int k = 0; k < 5; ++k) {
    auto* r = entries[k]->GetComponent<RectTransform>();
    r->anchorMin = r->anchorMax = {0, 1};
    r->anchoredPosition = {150, -20 - 75 - 160.0f * static_cast<float>(k)};
  }
  input().Scroll({0, -2}, {300, 200});
  Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200);
  EXPECT_FLOAT_EQ(x(), 0);
  Drag({300, 200}, {-100, 1000}, 5);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 630);
  EXPECT_FLOAT_EQ(x(), 0);
  input().Scroll({0, 20}, {300, 200});
  Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}

}  // namespace
