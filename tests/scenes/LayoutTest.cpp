// Every scene of the build list laid out on the reference screen, the player's 1280 x 800 window (a page's
// camera shows 16:10 whatever the screen): each tappable control lies inside the screen and is at least 44
// pixels across; on a story page no prop, at rest before and after the child has done what the page asks,
// covers one of the page's controls; and every label reads against what is drawn behind it (WCAG contrast of
// 4.5 or more).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cartoons/UniwebviewManager.h"
#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneDraw.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hub/MainMenuController.h"
#include "story/ObjectBehaviourScript.h"
#include "tests/scenes/PageTouches.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/scenes/StoryText.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr float kMinControlPixels = 44;
constexpr double kMinContrast = 4.5;

// A box in screen pixels, origin bottom left.
struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
  bool Overlaps(const Box& o) const {
    return std::min(right, o.right) - std::max(left, o.left) > 1 && std::min(top, o.top) - std::max(bottom, o.bottom) > 1;
  }
  friend std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
  }
};

Box WorldBox(Vector2 centre, Vector2 halfSize) {
  const Camera* camera = Camera::main();
  const Vector3 a = camera->WorldToScreenPoint({centre.x - halfSize.x, centre.y - halfSize.y, 0});
  const Vector3 b = camera->WorldToScreenPoint({centre.x + halfSize.x, centre.y + halfSize.y, 0});
  return {a.x, a.y, b.x, b.y};
}

// The shape that takes the pointer, as an upright box (the props' small swings left out).
Box ColliderBox(const Collider2D& c) {
  const Transform& t = *c.transform();
  const Vector3 s = t.lossyScale();
  const Vector3 centre = t.TransformPoint({c.offset.x, c.offset.y, 0});
  if (const auto* box = dynamic_cast<const BoxCollider2D*>(&c))
    return WorldBox({centre.x, centre.y}, {box->size.x * std::fabs(s.x) / 2, box->size.y * std::fabs(s.y) / 2});
  const float r = dynamic_cast<const CircleCollider2D&>(c).radius * std::max(std::fabs(s.x), std::fabs(s.y));
  return WorldBox({centre.x, centre.y}, {r, r});
}

Box SpriteBox(const SpriteRenderer& r) {
  const Transform& t = *r.transform();
  const Vector3 s = t.lossyScale();
  const Vector2 size{r.sprite->size().x * std::fabs(s.x), r.sprite->size().y * std::fabs(s.y)};
  const Vector2 pivot = r.sprite->pivot();
  const Vector3 p = t.position();
  const Vector2 centre{p.x + (0.5f - pivot.x) * size.x, p.y + (0.5f - pivot.y) * size.y};
  return WorldBox(centre, {size.x / 2, size.y / 2});
}

Box UiBox(const RectTransform& rt) {
  const Rect r = rt.GetScreenRect();
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

std::string PathOf(const GameObject& go) {
  std::string path = go.name();
  for (const Transform* p = go.transform().parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
  return path;
}

template <class T, class F>
void ForEachComponent(F&& f) {
  for (Component* c : Engine::Current().world().components())
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c)) f(*t);
}

struct Control {
  std::string path;
  Box box;
};

// What a finger can tap on what is shown: props and page buttons with a collider (the next button's starts
// switched off), UI buttons, and the gift cartoon's close and reward buttons, which are hit by distance rather
// than by a button.
std::vector<Control> TappableControls() {
  std::vector<Control> controls;
  ForEachComponent<Collider2D>([&](Collider2D& c) {
    const auto* prop = c.gameObject()->GetComponent<ObjectBehaviourScript>();
    if (prop && prop->isButton && c.gameObject()->activeInHierarchy()) controls.push_back({PathOf(*c.gameObject()), ColliderBox(c)});
  });
  ForEachComponent<Button>([&](Button& b) {
    if (!b.gameObject()->activeInHierarchy()) return;
    if (auto* rt = b.gameObject()->GetComponent<RectTransform>(); rt && rt->canvas())
      controls.push_back({PathOf(*b.gameObject()), UiBox(*rt)});
  });
  ForEachComponent<UniwebviewManager>([&](UniwebviewManager& m) {
    for (GameObject* go : {m.BtnExit.get(), m.BtnGetReward.get()})
      if (go && go->activeInHierarchy())
        if (auto* rt = go->GetComponent<RectTransform>(); rt && rt->canvas()) controls.push_back({PathOf(*go), UiBox(*rt)});
  });
  return controls;
}

bool StoryPageName(const std::string& scene) { return scene.rfind("Scene", 0) == 0; }
bool UnderPauseMenu(const std::string& path) { return path == "PauseMenu" || path.rfind("PauseMenu/", 0) == 0; }

// The page's own controls, which props must leave free: the next button, the pause menu's buttons, the last
// page's home button; their boxes take in their pictures.
std::vector<Control> PageControls() {
  std::vector<Control> controls;
  ForEachComponent<Collider2D>([&](Collider2D& c) {
    const std::string path = PathOf(*c.gameObject());
    if (path != "NextButton" && path != "HomeButton" && !UnderPauseMenu(path)) return;
    Box box = ColliderBox(c);
    if (auto* r = c.gameObject()->GetComponent<SpriteRenderer>(); r && r->sprite) {
      const Box s = SpriteBox(*r);
      box = {std::min(box.left, s.left), std::min(box.bottom, s.bottom), std::max(box.right, s.right), std::max(box.top, s.top)};
    }
    controls.push_back({path, box});
  });
  return controls;
}

// Where every prop's picture is now: drawn sprites in front of the background, outside the page's controls.
std::map<std::string, Box> PropBoxes() {
  std::map<std::string, Box> props;
  ForEachComponent<SpriteRenderer>([&](SpriteRenderer& r) {
    const std::string path = PathOf(*r.gameObject());
    if (!r.enabled() || !r.gameObject()->activeInHierarchy() || !r.sprite || r.sortingOrder < 0 || r.color.a <= 0) return;
    if (path == "NextButton" || path == "HomeButton" || UnderPauseMenu(path)) return;
    props[path] = SpriteBox(r);
  });
  return props;
}

// WCAG relative luminance and contrast.
double Luminance(double r, double g, double b) {
  const auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

struct Rgb {
  double r, g, b;
};

// The colour the first `count` commands leave at window pixel (x, y; origin top left).
Rgb Behind(const DrawList& list, size_t count, float x, float y) {
  Rgb out{list.clear.r / 255.0, list.clear.g / 255.0, list.clear.b / 255.0};
  for (size_t i = 0; i < count; ++i) {
    const auto* q = std::get_if<QuadCommand>(&list.commands[i]);
    if (!q || !(q->dest.Contains({x, y})) || q->dest.width <= 0 || q->dest.height <= 0) continue;
    double r = q->color.r / 255.0, g = q->color.g / 255.0, b = q->color.b / 255.0, a = q->color.a / 255.0;
    if (q->texture && !q->texture->empty()) {
      float u = (x - q->dest.x) / q->dest.width, v = (y - q->dest.y) / q->dest.height;
      if (q->flipX) u = 1 - u;
      if (q->flipY) v = 1 - v;
      const int tx = std::clamp(static_cast<int>(q->source.x + u * q->source.width), 0, q->texture->width() - 1);
      const int ty = std::clamp(static_cast<int>(q->source.y + v * q->source.height), 0, q->texture->height() - 1);
      const Rgba32 p = q->texture->GetPixel(tx, ty);
      r *= p.r / 255.0, g *= p.g / 255.0, b *= p.b / 255.0, a *= p.a / 255.0;
    }
    out = {r * a + out.r * (1 - a), g * a + out.g * (1 - a), b * a + out.b * (1 - a)};
  }
  return out;
}

// Contrast of a label with what lies behind it, sampled over its box: the worst of the best 90 %, so a thin
// outline or the edge of a picture behind the box does not decide, and a label on a like-coloured ground fails.
double LabelContrast(const DrawList& list, size_t index) {
  const auto& t = std::get<TextCommand>(list.commands[index]);
  const double text = Luminance(t.color.r / 255.0, t.color.g / 255.0, t.color.b / 255.0);
  std::vector<double> ratios;
  constexpr int kColumns = 16, kRows = 6;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) {
      const float x = t.box.x + t.box.width * (i + 0.5f) / kColumns, y = t.box.y + t.box.height * (j + 0.5f) / kRows;
      const Rgb c = Behind(list, index, x, y);
      ratios.push_back(Contrast(text, Luminance(c.r, c.g, c.b)));
    }
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 10];
}

class Layout : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    harness_ = scenes_test::ShippedScenesHarness();
    ASSERT_TRUE(harness_);
    Screen::SetResolution(kWidth, kHeight);
    SceneManager::LoadScene(GetParam());
    harness_->StepFrames(2);
    ASSERT_EQ(SceneManager::GetActiveScene().name, GetParam());
    harness_->RunFor(1);  // what pops in when the scene opens has settled
  }
  bool StoryPage() const { return StoryPageName(GetParam()); }

  // What the page's line asks for, each touch given time to settle, then time for paths to end.
  void DoWhatThePageAsks() {
    const auto lines = story_text::ReadNarration(AssetsFolder() / "tools" / "narration.tsv");
    const auto line = lines.find("page" + GetParam().substr(5));
    ASSERT_NE(line, lines.end());
    for (const auto& step : page_touches::Steps(page_touches::ParseNeeds(line->second.needs)))
      page_touches::Do(*harness_, step);
    harness_->RunFor(5);
  }

  void ExpectPropsLeaveTheControlsFree(const char* when) {
    const auto controls = PageControls();
    ASSERT_FALSE(controls.empty());
    for (const auto& [path, box] : PropBoxes())
      for (const Control& c : controls)
        EXPECT_FALSE(box.Overlaps(c.box)) << when << ": " << path << " " << box << " covers " << c.path << " " << c.box;
  }

  scenes_test::ResourcesRoot root_{AssetsFolder()};
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

// A control scaled to nothing is not shown yet (a popup before it pops in); it is checked once it is.
void ExpectControlsInsideAndLargeEnough(const char* when, bool closedPanel = false) {
  for (const Control& c : TappableControls()) {
    if (c.box.width() <= 0 && c.box.height() <= 0) continue;
    if (StoryPageName(SceneManager::GetActiveScene().name) && closedPanel && UnderPauseMenu(c.path) &&
        c.path != "PauseMenu/PauseButton")
      continue;  // the closed panel keeps its buttons off the screen
    EXPECT_GE(c.box.left, -0.5f) << when << ": " << c.path << " " << c.box;
    EXPECT_GE(c.box.bottom, -0.5f) << when << ": " << c.path << " " << c.box;
    EXPECT_LE(c.box.right, kWidth + 0.5f) << when << ": " << c.path << " " << c.box;
    EXPECT_LE(c.box.top, kHeight + 0.5f) << when << ": " << c.path << " " << c.box;
    EXPECT_GE(std::min(c.box.width(), c.box.height()), kMinControlPixels) << when << ": " << c.path << " " << c.box;
  }
}

TEST_P(Layout, EveryTappableControlLiesInsideTheScreenAndIsLargeEnough) {
  ExpectControlsInsideAndLargeEnough("when the scene opens", true);
  // Then with what is hidden at first: the pause panel, the rating popup, the hub's failure screen (no content
  // server answers here), the gift cartoon's panel and the mini TV.
  if (StoryPage()) {
    harness_->Tap(*GameObject::Find("PauseMenu/PauseButton"));
    harness_->RunFor(0.5);
    ExpectControlsInsideAndLargeEnough("with the pause panel open");
  } else if (GetParam() == "00") {
    harness_->Tap(*GameObject::Find("Menu/RateButton"));
    harness_->RunFor(1);
    ExpectControlsInsideAndLargeEnough("with the rating popup open");
  } else if (GetParam() == "VelmoraScene") {
    GameObject* failure = nullptr;
    ForEachComponent<velmora::MainMenuController>([&](velmora::MainMenuController& m) { failure = m.FailUI.get(); });
    ASSERT_NE(failure, nullptr);
    ASSERT_TRUE(harness_->StepUntilRealTime([&] { return failure->activeInHierarchy(); }, 20));
    harness_->RunFor(1);
    ExpectControlsInsideAndLargeEnough("with the failure screen shown");
  } else if (GetParam() == "Splash") {
    ForEachComponent<UniwebviewManager>([&](UniwebviewManager& m) {
      for (GameObject* shown : {m.GiftVideoPanel.get(), m.BtnGetReward.get(), m.tvPanel.get()}) {
        ASSERT_NE(shown, nullptr);
        shown->SetActive(true);
      }
    });
    harness_->Step();
    ExpectControlsInsideAndLargeEnough("with the gift cartoon's panel and the mini TV shown");
  }
}

// The page's pictures on its canvases (its caption) are drawn over the props and the page's controls.
void ExpectCanvasPicturesLeaveTheControlsFree(const char* when) {
  const auto controls = PageControls();
  ForEachComponent<Image>([&](Image& image) {
    auto* rt = image.gameObject()->GetComponent<RectTransform>();
    if (!image.enabled() || !image.gameObject()->activeInHierarchy() || image.color.a <= 0 || !rt || !rt->canvas()) return;
    const Box box = UiBox(*rt);
    for (const Control& c : controls)
      EXPECT_FALSE(box.Overlaps(c.box)) << when << ": " << PathOf(*image.gameObject()) << " " << box << " covers "
                                        << c.path << " " << c.box;
  });
}

TEST_P(Layout, NoPropAtRestCoversAControlOfThePage) {
  if (!StoryPage()) GTEST_SKIP() << "not a story page";
  ExpectPropsLeaveTheControlsFree("when the page opens");
  ExpectCanvasPicturesLeaveTheControlsFree("when the page opens");
  DoWhatThePageAsks();
  ExpectPropsLeaveTheControlsFree("after the page's touches");
  harness_->Tap(*GameObject::Find("PauseMenu/PauseButton"));
  harness_->RunFor(0.5);
  ExpectPropsLeaveTheControlsFree("with the pause panel open");
  ExpectCanvasPicturesLeaveTheControlsFree("with the pause panel open");
}

TEST_P(Layout, EveryLabelReadsAgainstWhatLiesBehindIt) {
  DrawList list;
  BuildSceneDrawList(list);
  ASSERT_EQ(list.width, kWidth);
  for (size_t i = 0; i < list.commands.size(); ++i) {
    const auto* t = std::get_if<TextCommand>(&list.commands[i]);
    if (!t || t->text.empty() || t->color.a == 0) continue;
    EXPECT_GE(LabelContrast(list, i), kMinContrast) << "\"" << t->text << "\"";
  }
}

std::vector<std::string> SceneNames() {
  scenes_test::ResourcesRoot root{AssetsFolder()};  // the loader checks that every asset is there
  const auto list = scenefile::LoadBuildList(AssetsFolder() / "scenes", AppRegistry());
  std::vector<std::string> names;
  for (const auto& s : list.scenes) names.push_back(s.name);
  if (names.empty()) names.push_back("BuildListDoesNotLoad");  // fails in SetUp, not silently
  return names;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Layout, ::testing::ValuesIn(SceneNames()),
                         [](const auto& p) { return p.param == "00" ? std::string("StartMenu") : p.param; });

}  // namespace
