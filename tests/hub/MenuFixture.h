/*
 * Turns short item lists into game-data JSON and runs the menu scene against scripted answers. A
 * test sets the answers first, all at once with AnswerHub or one by one, then loads the scene and
 * reads the outcome from its nodes, the recorded requests and the recording services. SetUp has to
 * run before an answer is set, because it creates the transport that net points to. Scene options
 * are read when the scene is built, so a test can change them until the load.
 */
#pragma once
// The menu scene on the scripted transport, with recording analytics, system and browser: a build list of
// a home scene (0) and the menu (1), game-data documents written from short item lists, and the answers
// of the two link hosts and the hub host.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "appstate/ValuesPasser.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "hub/MainMenuController.h"
#include "platform/Services.h"
#include "platform/analytics/RecordingEventAnalytics.h"
#include "platform/browser/ScriptedBrowser.h"
#include "platform/system/RecordingSystem.h"
#include "shell/AnalyticsManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MenuScene.h"

namespace menu_test {

// The first two hosts serve the link file; the hub hosts A and B appear as fields inside that
// file.
inline constexpr const char* kToons = "http://toons.test";
inline constexpr const char* kMessages = "http://messages.test";
inline constexpr const char* kHostA = "http://hub-a.test";
inline constexpr const char* kHostB = "http://hub-b.test";

struct Chapter {
  int id;
  std::string title;
  // Spliced in without quotes: 2 becomes a JSON number, while a string value has to bring its own
  // quotes.
  std::string number;  // JSON text
  std::string img = "c.jpg";
};

// Strings go into the JSON unescaped, so a quote or backslash in a title or picture name has to be
// escaped by the test.
struct Item {
  int id;
  std::vector<int> cats;
  std::vector<int> orders;
  std::string title = "item";
  std::string img = "i.jpg";
  std::vector<Chapter> chapters;  // non-empty: "have_chapter" 1
};

// Title and picture keep their defaults and there are no chapters, so such an item is written with
// "have_chapter" 0.
inline Item It(int id, std::vector<int> cats, std::vector<int> orders) {
  Item item;
  item.id = id;
  item.cats = std::move(cats);
  item.orders = std::move(orders);
  return item;
}

// Names parameterised cases by their `name` field.
struct ByName {
  template <class P>
  std::string operator()(const testing::TestParamInfo<P>& p) const {
    return p.param.name;
  }
};

inline std::string List(const std::vector<int>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s + "]";
}

// The categories are written twice, as plain numbers and as objects: It(2, {3, 5}, {2, 1}) gives
// "orders":[2,1], "cats":[3,5] and "categories":[{"id":3},{"id":5}].
inline std::string ItemJson(const Item& item) {
  std::string cats = "[";
  // The separator is made a std::string first because two string literals cannot be joined with +.
  for (size_t i = 0; i < item.cats.size(); ++i) cats += std::string(i ? "," : "") + "{\"id\":" + std::to_string(item.cats[i]) + "}";
  cats += "]";
  std::string s = "{\"id\":" + std::to_string(item.id) + ",\"img\":\"" + item.img + "\",\"url\":\"http://play.test/" +
                  std::to_string(item.id) + "?a=1\",\"title\":\"" + item.title + "\",\"orders\":" + List(item.orders) +
                  ",\"cats\":" + List(item.cats) + ",\"categories\":" + cats +
                  ",\"have_chapter\":" + (item.chapters.empty() ? "0" : "1");
  // Without chapters the "AnimationChapter" key is left out altogether, not written as an empty
  // array.
  if (!item.chapters.empty()) {
    s += ",\"AnimationChapter\":[";
    for (size_t i = 0; i < item.chapters.size(); ++i) {
      const Chapter& c = item.chapters[i];
      s += std::string(i ? "," : "") + "{\"id\":" + std::to_string(c.id) + ",\"title\":\"" + c.title +
           "\",\"img\":\"" + c.img + "\",\"url\":\"http://play.test/chapter/" + std::to_string(c.id) +
           "?a=1\",\"number\":" + c.number + "}";
    }
    s += "]";
  }
  return s + "}";
}

// A document with categories 3 ("Art", icon "art.png") and 5 ("Music", icon "music.png").
inline std::string Document(const std::vector<Item>& items, int selected = 0, const std::string& campain = "camp") {
  // With selected 0 the menu opens on its category page. Another value opens that category at
  // once, and it need not be one of the two listed below: tests use 12.
  std::string s = "{\"campain\":\"" + campain + "\",\"selected_category\":" + std::to_string(selected) +
                  ",\"animations\":[";
  for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + ItemJson(items[i]);
  s += "],\"categories\":[{\"id\":3,\"title\":\"Art\",\"img\":\"art.png\"},{\"id\":5,\"title\":\"Music\","
       "\"img\":\"music.png\"}]}";
  return s;
}

// The picture is 2 pixels wide, which the rating tests rely on to tell it from their 3 pixel one.
inline std::string Png() {
  engine::Texture t(2, 2);
  t.SetPixel(0, 0, {255, 0, 0, 255});
  const std::vector<uint8_t> bytes = t.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

class MenuTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    testing_support::HarnessOptions o;
    o.frameSeconds = frameSeconds;
    // The builder runs on each load of the menu and replaces scene, so a node reference taken
    // before a reload belongs to the old scene.
    o.buildList = {{"Home", [] {}}, {"VelmoraScene", [this] { scene = testing_support::BuildMenuScene(options); }}};
    Restart(std::move(o));
    platform::Services::SetSystem(system);
    platform::Services::SetBrowser(browser);
    platform::Services::SetEventAnalytics(analytics);
    auto scripted = std::make_unique<engine::ScriptedTransport>();
    // The raw pointer is taken before ownership moves to Http; it is of use only while this
    // transport stays installed.
    net = scripted.get();
    engine::Http::Install(std::move(scripted));
    auto* facade = engine::GameObject::Create("Analytics")->AddComponent<shell::AnalyticsManager>();
    // The facade has to have asked for the dependency check before Complete can answer it.
    ASSERT_TRUE(RunUntil([&] { return analytics->checkPending(); }, 1.0));
    analytics->Complete(platform::DependencyStatus::Available);
    ASSERT_TRUE(facade->initialized);
  }

  // Both link hosts answer with `file`, the first one in `firstFrames` frames and the second in `secondFrames`.
  void AnswerLinks(const std::string& file, int firstFrames = 1, int secondFrames = 3) {
    // With the default delays of 1 and 3 frames the toons host wins the race.
    net->Answer(std::string(kToons) + "/velmoralink.txt", engine::ScriptedAnswer::Ok(file).AfterFrames(firstFrames));
    net->Answer(std::string(kMessages) + "/velmoralink.txt", engine::ScriptedAnswer::Ok(file).AfterFrames(secondFrames));
  }
  void AnswerVersion(const std::string& host, int version) {
    net->Answer(host + "/storage/json_v2/json_ver/app7.txt",
                engine::ScriptedAnswer::Ok("{\"version\":" + std::to_string(version) + "}"));
  }
  void AnswerGameData(const std::string& host, const std::string& document) {
    net->Answer(host + "/storage/json_v2/json_data/app7.txt", engine::ScriptedAnswer::Ok(document));
  }
  // The usual start: link file A#B#100, version `version`, the document online.
  void AnswerHub(const std::string& document, int version = 7) {
    // A share of 100 leads to the first host whatever the race or the draw, so only kHostA needs a
    // version and a document.
    AnswerLinks(std::string(kHostA) + "#" + kHostB + "#100");
    AnswerVersion(kHostA, version);
    AnswerGameData(kHostA, document);
  }

  void LoadMenu() {
    engine::SceneManager::LoadScene("VelmoraScene");
    // The step lets the load take effect; after it the scene exists and both link requests are
    // out.
    Step();
  }
  // Loads the menu and steps until its catalogue has been read (or `seconds` pass).
  bool StartMenu(double seconds = 5.0) {
    LoadMenu();
    // The recorder outlives the scene, so on a second visit this count is already above 0; tests
    // that reload compare with an earlier count instead.
    return RunUntil([&] { return analytics->Count("GetJsonData_success") > 0; }, seconds);
  }

  // Dereferenced without a check: the menu scene has to be loaded.
  velmora::MainMenuController& menu() { return *velmora::MainMenuController::Instance.get().get(); }
  velmora::ValuesPasser& values() { return *velmora::ValuesPasser::Instance.get().get(); }
  engine::GameObject& Node(std::string_view path) { return scene.Node(path); }
  // Reads the node's own flag, not its parents': a node inside a hidden page can still count as
  // shown.
  bool Shown(std::string_view path) { return Node(path).activeSelf(); }

  int Requests(const std::string& url) const {
    // The whole address has to match, query included, and a request counts whatever its answer
    // was.
    return static_cast<int>(std::count_if(net->requests().begin(), net->requests().end(),
                                          [&](const engine::RecordedRequest& r) { return r.request.url == url; }));
  }
  bool Requested(const std::string& url) const { return Requests(url) > 0; }
  std::vector<std::string> Children(std::string_view containerPath) {
    std::vector<std::string> names;
    // Names come in sibling order, so comparing them with a list also checks the sorting.
    for (engine::Transform* t : Node(containerPath).transform().children()) names.push_back(t->gameObject()->name());
    return names;
  }

  double frameSeconds = 1.0 / 60.0;  // a fixture may set another in its constructor
  testing_support::MenuSceneOptions options;
  testing_support::MenuScene scene;
  // Shared with Services, so a test can read here what the menu did through the service.
  std::shared_ptr<platform::RecordingSystem> system = std::make_shared<platform::RecordingSystem>();
  std::shared_ptr<platform::ScriptedBrowser> browser = std::make_shared<platform::ScriptedBrowser>();
  std::shared_ptr<platform::RecordingEventAnalytics> analytics = std::make_shared<platform::RecordingEventAnalytics>();
  engine::ScriptedTransport* net = nullptr;
};

inline constexpr std::string_view kCategoryContent = "MenuCanvas/GradeUI/Scroll View/Viewport/Content";
inline constexpr std::string_view kItemContent =
    "MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView/Viewport/Content";
// The list used when the catalogue itself selects a category and there is no category page to go
// back to.
inline constexpr std::string_view kItemContentNoBack =
    "MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollViewNoback/Viewport/Content";
inline constexpr std::string_view kChapterContent =
    "MenuCanvas/CategoriesAndGamesUI/DownUI/GamesScrollView/Viewport/Content";

}  // namespace menu_test
