/*
 * Builds the scene that gift cartoon tests share and gives them helpers to drive it. SetUp starts
 * a fresh engine, installs the services and loads a scene; a test then calls MakeManager, which
 * scripts the list answers, creates the panels and starts the manager. OpenPlaying goes on from
 * there to a running cartoon. After that, SetPlaying and TouchAt change what the page reports and
 * what the user does, while the counters and small readers show the outcome. `m` and the panels
 * are null until MakeManager has run, so it must come before the helpers that use them.
 */
#pragma once
// The cartoon web view service with its panels on a screen-sized canvas, the cartoon lists on the scripted
// transport and the scripted web view, at 50 frames a second (so 0.1 s is five frames).
#include <string>

#include "cartoons/CartoonWebView.h"
#include "cartoons/UniwebviewManager.h"
#include "cartoons/WebViewScripts.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/cartoons/CartoonsFixture.h"

namespace cartoons_test {

inline const std::string kToonsList = std::string(kToons) + "/minitoons/" + kPackage;
inline const std::string kTvList = std::string(kToons) + "/tvtoons/" + kPackage;

// Puts a comma before each entry but the first: a and b become ["a","b"], and an empty list
// becomes []. Nothing is escaped, so entries must not contain quotes or backslashes.
inline std::string ToonsJson(const std::vector<std::string>& toons, const std::string& campaign = "camp") {
  std::string out = "{\"toons\":[";
  for (size_t i = 0; i < toons.size(); ++i) out += (i ? ",\"" : "\"") + toons[i] + "\"";
  return out + "],\"campain\":\"" + campaign + "\"}";
}

inline const char* kTvJson =
    R"({"tvtoons":[{"url":"http://toons.test/clips/tv_1.webm","link":"http://toons.test/play?id=163","id":163},)"
    R"({"url":"http://toons.test/clips/tv_2.webm","link":"http://toons.test/play?id=168","id":168}]})";

class GiftCartoonTest : public testing_support::EngineTest {
 protected:
  Services s;
  UniwebviewManager* m = nullptr;
  engine::GameObject* giftPanel = nullptr;
  engine::GameObject* loader = nullptr;
  engine::GameObject* video = nullptr;
  engine::GameObject* bar = nullptr;
  engine::GameObject* reward = nullptr;
  engine::GameObject* exitButton = nullptr;
  engine::GameObject* tvPanel = nullptr;
  int readyRaised = 0, closedRaised = 0;

  void SetUp() override {
    readyRaised = closedRaised = 0;
    testing_support::HarnessOptions o;
    o.frameSeconds = 0.02;
    for (const char* name : {"home", "page2", "VelmoraScene"}) o.buildList.push_back({name, [] {}});
    // The restart comes before Install because the services belong to one engine run and must be
    // installed again after it.
    Restart(std::move(o));
    s.Install(harness());
    engine::SceneManager::LoadScene("page2");
    Step();
  }

  // The engine goes first: destroying the web view raises notices this fixture listens to.
  void TearDown() override { harness().Shutdown(); }

  // Both anchors sit at the parent's lower left corner, so `at` counts from there and `size` is
  // the real size, not a difference from the parent's. With a centred pivot, {960, 540} and {1920,
  // 1080} cover 0 to 1920 across and 0 to 1080 up.
  engine::GameObject* Element(engine::GameObject& parent, const std::string& name, engine::Vector2 at,
                              engine::Vector2 size, bool shown) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->transform().SetParent(&parent.transform(), false);
    o->AddComponent<engine::RectTransform>([&](engine::RectTransform& r) {
      r.anchorMin = r.anchorMax = {0, 0};
      r.anchoredPosition = at;
      r.sizeDelta = size;
    });
    o->SetActive(shown);
    return o;
  }

  // The service, started, with its lists answered.
  void MakeManager(const std::string& toons = ToonsJson({"http://toons.test/play?id=201&c="}),
                   const std::string& tv = kTvJson) {
    // The answers are set before the manager exists, since it asks for both lists during the two
    // frames stepped at the end.
    s.net->Answer(kToonsList, engine::ScriptedAnswer::Ok(toons));
    s.net->Answer(kTvList, engine::ScriptedAnswer::Ok(tv));
    engine::GameObject* root = engine::GameObject::Create("Cartoons");
    auto* canvas = root->AddComponent<engine::Canvas>();
    // Only the progress bar and the exit button start visible. The rest start hidden, so a test
    // can tell when the manager shows them.
    giftPanel = Element(*root, "GiftVideoPanel", {960, 540}, {1920, 1080}, false);
    loader = Element(*root, "Loader", {960, 540}, {200, 200}, false);
    video = Element(*root, "VideoPanel", {960, 600}, {1600, 900}, false);
    bar = Element(*root, "Progress", {0, 20}, {0, 30}, true);
    reward = Element(*root, "BtnGetReward", {500, 300}, {100, 50}, false);
    exitButton = Element(*root, "BtnExit", {1800, 1000}, {100, 100}, true);
    tvPanel = Element(*root, "TV", {1700, 200}, {300, 200}, false);
    m = root->AddComponent<UniwebviewManager>([&](UniwebviewManager& u) {
      u.toonsHost = kToons;
      u.GiftVideoPanel = giftPanel;
      u.loaderVideoPanel = loader;
      u.videopanel = video;
      u.ProgressPanel = bar;
      u.BtnGetReward = reward;
      u.BtnExit = exitButton;
      u.tvPanel = tvPanel;
      u.canvas_ = canvas;
    });
    UniwebviewManager::OnRewardisReady->AddListener([this] { ++readyRaised; });
    UniwebviewManager::OnIsClosed->AddListener([this] { ++closedRaised; });
    StepFrames(2);  // Start, then the lists
  }

  // Returns null while no web view exists, before one is opened or once it is gone, so callers
  // must check it as OpenPlaying does.
  CartoonWebView* View() const {
    engine::GameObject* o = m->UniWebviewInstance.get();
    return o ? o->GetComponent<CartoonWebView>() : nullptr;
  }

  // Opens a gift cartoon whose page shows its player and plays, and waits until the watch ticks.
  void OpenPlaying() {
    // Both page checks get their answers before the cartoon opens, so the first check already
    // finds a page that plays.
    s.web->Answer(std::string(cartoon_scripts::kPageCheck), "ok");
    s.web->Answer(std::string(cartoon_scripts::kPlaybackCheck), "ok");
    m->showRewardVideo();
    ASSERT_TRUE(RunUntil([&] { return View() && View()->PlayStarted; }, 3.0));
  }
  // This only changes the scripted answer. It takes effect when the playback check next runs, so
  // step frames afterwards.
  void SetPlaying(bool playing) { s.web->Answer(std::string(cartoon_scripts::kPlaybackCheck), playing ? "ok" : ""); }

  // One 290th of the full width: a MasterWidth of 580 gives 2. The trailing underscore keeps it
  // apart from Step, which runs a frame.
  float Step_() const { return m->MasterWidth / 290.0f; }
  // `sizeDelta.x` is the bar's true width only because Element puts both anchors at the same
  // point.
  float BarWidth() const { return bar->GetComponent<engine::RectTransform>()->sizeDelta.x; }

  // A touch that begins and ends at `at` (screen pixels).
  void TouchAt(engine::Vector2 at) {
    // Press and release each get their own frame, so one frame sees the finger down before the
    // next sees it lifted.
    harness().engine().input().PointerDown(at);
    Step();
    harness().engine().input().PointerUp(at);
    Step();
  }
  int Events(const std::string& name) const { return s.analytics->Count(name); }
};

}  // namespace cartoons_test
