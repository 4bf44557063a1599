// The app's own build list: every scene in assets/scenes/ loads and builds the objects its page needs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;

namespace {

class BuildList : public ::testing::Test {
 protected:
  // A fixture member, so the app's assets are the resource root before the test body loads
  // anything.
  scenes_test::ResourcesRoot root_{AssetsFolder()};
};

TEST_F(BuildList, ReadsWithoutFaultsAndKeepsTheFixedIndices) {
  const auto list = scenefile::LoadBuildList(AssetsFolder() / "scenes", AppRegistry());
  // Reports every fault in the list before the assertion below stops the test, so one run shows
  // them all.
  for (const auto& e : list.errors) ADD_FAILURE() << e;
  ASSERT_TRUE(list.ok());
  // Also guards the fixed indices used below. The 20 are Splash, the start menu, 15 pages,
  // Cartoons and the two scenes looked up by name.
  ASSERT_EQ(list.scenes.size(), 20u);
  EXPECT_EQ(list.scenes[0].name, "Splash");
  EXPECT_EQ(list.scenes[1].name, "00");
  EXPECT_EQ(list.scenes[17].name, "Cartoons");
  std::vector<std::string> names;
  for (const auto& s : list.scenes) names.push_back(s.name);
  // These two may stand at any index, so they are searched for by name. With 0 to 17 taken by the
  // others, they fill 18 and 19.
  for (const char* fixed : {"MainMenuScene", "VelmoraScene"})
    EXPECT_NE(std::find(names.begin(), names.end(), fixed), names.end()) << fixed;
  // The story pages follow the start menu at consecutive indices, up to the last page.
  for (int page = 1; page <= 15; ++page) {
    // The file names have two digits, so page 9 is "Scene09" and page 10 is "Scene10". Page 1 sits
    // at index 2, after Splash and "00", hence the `page + 1`.
    const std::string expected = (page < 10 ? "Scene0" : "Scene") + std::to_string(page);
    EXPECT_EQ(list.scenes[static_cast<size_t>(page + 1)].name, expected);
  }
}

// An object path that must exist in a scene, with the components it must carry.
struct Expect {
  // Names joined by '/', starting at a root object: "Menu/PlayButton" is the child PlayButton of
  // the root Menu.
  const char* path;
  // Registered type names. An empty list asks only that the object exists, as for "Bird/Note".
  std::vector<const char*> components;
};
struct SceneCase {
  const char* scene;
  std::vector<Expect> objects;
  // GoogleTest finds this by argument lookup and prints the scene's name for a failing case
  // instead of the raw bytes of the struct.
  friend void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }
};

class EveryScene : public ::testing::TestWithParam<SceneCase> {
 protected:
  scenes_test::ResourcesRoot root_{AssetsFolder()};
};

// Component presence by registered name, through the registry's own types.
bool Carries(GameObject& go, const std::string& type) {
  // Built on the first call and shared by the later ones, as the lookup is made for every
  // component of every expected object.
  static const auto registry = AppRegistry();
  const auto* info = registry->Find(type);
  // A name the registry does not know counts as not carried, so a misspelt entry in the table
  // fails its case instead of passing unnoticed.
  if (!info) return false;
  // Compares the exact run-time type of each component. A component of a derived type does not
  // count for its base type's name, so the table must give the concrete type.
  for (Component* c : go.GetComponents<Component>())
    if (std::type_index(typeid(*c)) == info->type) return true;
  return false;
}

// Looks through the active scene's roots first, then falls back to a lookup by name for objects
// that have left the scene. Going through the root's transform, and not through one lookup of the
// whole path, is what lets hidden children be found.
GameObject* FindPath(const std::string& path) {
  const auto slash = path.find('/');
  // Without a slash `find` gives `npos`, and `substr` then takes the whole path as the root's
  // name.
  const std::string rootName = path.substr(0, slash);
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
    if (root->name() != rootName) continue;
    if (slash == std::string::npos) return root;
    // A root with the right name but without the child does not end the search, because another
    // root may share that name.
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
  }
  // Long-lived services have moved to the surviving set; their parts may be hidden.
  if (GameObject* root = GameObject::Find(rootName)) {
    if (slash == std::string::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
  }
  // Null means neither place has the path; the caller asserts on it before using the object.
  return nullptr;
}

TEST_P(EveryScene, BuildsItsObjectsWithoutErrors) {
  const SceneCase c = GetParam();
  // The list is read again for every case, because its scenes are moved into the harness below and
  // cannot be used twice.
  auto list = scenefile::LoadBuildList(AssetsFolder() / "scenes", AppRegistry());
  ASSERT_TRUE(list.ok());
  testing_support::HarnessOptions options;
  options.buildList = std::move(list.scenes);
  testing_support::EngineHarness harness(std::move(options));
  // The services ask their hosts for lists; no host answers here.
  Http::Install(std::make_unique<ScriptedTransport>());
  // Starts after the engine is up, so the entries checked below come from loading the scene and
  // its first two frames.
  LogCapture log;
  SceneManager::LoadScene(c.scene);
  // Gives the requested load time to happen and the new objects a chance to run, so errors from
  // their first frames are caught along with those from building them.
  harness.StepFrames(2);
  // An assertion, because if another scene were active the object checks below would search the
  // wrong one and report misleading gaps.
  ASSERT_EQ(SceneManager::GetActiveScene().name, c.scene);
  // Only entries of level Error fail the case; a scene may log warnings or plain messages while it
  // loads.
  for (const auto& e : log.entries())
    EXPECT_NE(e.level, LogLevel::Error) << e.text;
  for (const auto& expect : c.objects) {
    GameObject* go = FindPath(expect.path);
    // Stops at the first missing object, since the next line dereferences it. Missing components
    // do not stop the case, so all those of the objects found are reported together.
    ASSERT_NE(go, nullptr) << expect.path;
    for (const char* type : expect.components) EXPECT_TRUE(Carries(*go, type)) << expect.path << " carries " << type;
  }
}

// What the fifteen story pages have in common. A change here applies to every case made with
// `Page`, so an object that only some pages have belongs in their own props.
const std::vector<Expect> kPage = {
    {"Main Camera", {"Camera"}},
    {"GameManager", {"GameManager"}},
    {"Analytics", {"GameAnalayticsController", "AnalyticsSendEvent"}},
    {"NextButton", {"SpriteRenderer", "CircleCollider2D", "AudioSource", "NextButtonBehaviourScript"}},
    {"PauseMenu", {"PauseMenuController", "SpriteRenderer"}},
    {"PauseMenu/PauseButton", {"ObjectBehaviourScript", "CircleCollider2D"}},
    {"PauseMenu/RestartPage", {"ObjectBehaviourScript"}},
    {"PauseMenu/RestartStory", {"ObjectBehaviourScript"}},
};

// Starts from a copy of `kPage` and appends the page's own props, leaving the shared list
// untouched. Scene02 thus checks nine objects, the eight shared ones and Grandma, with the shared
// ones first.
SceneCase Page(const char* scene, std::vector<Expect> props) {
  SceneCase c{scene, kPage};
  c.objects.insert(c.objects.end(), props.begin(), props.end());
  return c;
}

// One case per scene, 20 in all, matching the size the build-list test expects; a scene added to
// the list is not built here until it gets a case too. The last argument names the tests, which
// must be unique and free of spaces or punctuation. It turns "00" into "StartMenu", comparing
// through `std::string` so that the text is compared and not the pointers.
INSTANTIATE_TEST_SUITE_P(
    Scenes, EveryScene,
    ::testing::Values(
        SceneCase{"Splash",
                  {{"AnalyticsManager", {"AnalyticsManager"}},
                   {"Splash", {"Splash", "AnalyticsSendEvent"}},
                   // The long-lived services, placed once here and kept for the whole run.
                   {"UserMessageHandler", {"UserMessageHandler", "AudioSource"}},
                   {"UserMessageHandler/MessageUI/popup/BtnClose", {"Button"}},
                   {"UserMessageHandler/MessageUI/popup/BtnUpdate", {"Button"}},
                   {"UserMessageHandler/MessageUI/popup/title", {"Text"}},
                   {"UserMessageHandler/MessageUI/popup/text", {"Text"}},
                   {"UserMessageHandler/GiftUI/box/BtnWatch", {"Button"}},
                   {"UniwebviewManager", {"Canvas", "UniwebviewManager"}},
                   {"UniwebviewManager/GiftVideoPanel/videopanel", {"RectTransform"}},
                   {"UniwebviewManager/TV/Screen", {"Image", "Button"}},
                   {"UniwebviewManager/TvPlayer", {"VideoPlayer", "TvVideoManager"}},
                   {"KelvanePlugin", {"KelvanePlugin"}},
                   {"KelvanePlugin/OurAdsFullScreen/Holder/Frame/Picture", {"Image"}},
                   {"CrossServer", {"CrossServerConnectionController"}},
                   {"CrossAds", {"CrossAds"}},
                   {"CrossAds/AdsCanvas/Panel/Banner/Picture", {"Image", "Button"}},
                   {"CrossAds/AdsCanvas/Panel/Icon/Picture", {"OurAdsIconAnimation"}},
                   {"CrossAds/AdsCanvas/Panel/Quad/Panel/Pages/Quad_image", {"Image"}},
                   {"CrossAds/TvCrossAds", {"TvCrossAds"}}}},
        SceneCase{"00",
                  {{"GameManager", {"GameManager"}},
                   {"startmenu", {"startmenu"}},
                   {"Rate", {"Rate"}},
                   {"Menu/PlayButton", {"Button", "Image", "RectTransform", "BtnClick", "EventTrigger"}},
                   {"Menu/StoryButton", {"Button"}},
                   {"Menu/CartoonsButton", {"Button"}},
                   {"Menu/InstanceToon", {"Button"}},
                   {"Menu/GiftButton", {"Button"}},
                   {"Menu/RateButton", {"Button"}},
                   {"CommentPopup", {"Canvas"}},
                   {"CommentPopup/BlackBg", {"Image"}},
                   {"CommentPopup/Popup/box1/Star5", {"Image", "Button"}},
                   {"CommentPopup/Popup/box1/Send", {"Button"}},
                   {"CommentPopup/Popup/badstar", {"Image"}},
                   {"VelmoraAds", {"Canvas", "VelmoraAdsController"}},
                   {"VelmoraAds/Panel/Banner", {"Image", "Button"}}}},
        Page("Scene01", {{"Bird", {"ObjectBehaviourScript", "CircleCollider2D"}}, {"Bird/Note", {}},
                         {"Rabbit", {"ObjectBehaviourScript", "BoxCollider2D"}}}),
        Page("Scene02", {{"Grandma", {"ObjectBehaviourScript", "BoxCollider2D"}}}),
        Page("Scene03", {{"Spoon", {"ObjectBehaviourScript", "BoxCollider2D"}}, {"Basket", {"SpriteRenderer"}},
                         {"Cake", {"ObjectBehaviourScript"}}, {"Cake/Sparkle", {}}}),
        Page("Scene04", {{"Girl", {"ObjectBehaviourScript"}}, {"Butterfly", {"ObjectBehaviourScript"}},
                         {"Flower", {"ObjectBehaviourScript"}}}),
        Page("Scene05", {{"Frog", {"ObjectBehaviourScript", "BoxCollider2D"}}, {"Frog/FrogSitting", {"SpriteRenderer"}}}),
        Page("Scene06", {{"Girl", {"ObjectBehaviourScript"}}, {"Wolf", {"ObjectBehaviourScript", "BoxCollider2D"}},
                         {"Wolf/TapHint", {}}, {"Wolf/Bush", {}}, {"Wolf/Head", {}}, {"Wolf/Sparkle", {}}}),
        Page("Scene07", {{"Wolf", {"ObjectBehaviourScript"}}}),
        Page("Scene08", {{"Flower1", {"ObjectBehaviourScript"}}, {"Flower3", {"ObjectBehaviourScript"}}}),
        Page("Scene09", {{"Wolf", {"ObjectBehaviourScript"}}}),
        Page("Scene10", {{"Door", {"ObjectBehaviourScript"}}}),
        Page("Scene11", {{"Bird", {"ObjectBehaviourScript"}}}),
        Page("Scene12", {{"WolfHead", {"ObjectBehaviourScript"}}}),
        Page("Scene13", {{"Grandma", {"ObjectBehaviourScript"}}}),
        Page("Scene14", {{"Grandma", {"ObjectBehaviourScript"}}, {"Grandma/Hands", {"ObjectBehaviourScript"}}}),
        Page("Scene15", {{"HomeButton", {"ObjectBehaviourScript"}}, {"Title", {"ObjectScaler"}}}),
        SceneCase{"Cartoons",
                  {{"GameManager", {"GameManager"}},
                   {"CartoonCanvas/VideoAdButton", {"Button"}},
                   {"CartoonCanvas/CartoonList", {"RectTransform"}},
                   {"CartoonCanvas/GiftButton", {"Button"}},
                   {"CartoonCanvas/HubButton", {"Button"}}}},
        SceneCase{"MainMenuScene", {{"PagePicker/Page01", {"Button"}}, {"PagePicker/Page15/Label", {"Text"}}}},
        SceneCase{"VelmoraScene",
                  {{"VelmoraMenu", {"AudioSource", "MainMenuController"}},
                   {"VelmoraMenu/MenuCanvas", {"Canvas"}},
                   {"VelmoraMenu/MenuCanvas/GradeUI/Scroll View/Viewport/Content", {"RectTransform", "HorizontalLayoutGroup"}},
                   {"VelmoraMenu/MenuCanvas/LoadingUI", {"Image", "LoadingUIController"}},
                   {"VelmoraMenu/MenuCanvas/FailUI/popup/Retry", {"Button"}},
                   {"VelmoraMenu/AdsCanvas/Panel/Full", {"AudioSource"}},
                   {"Manager", {"GameplayController", "Manager"}},
                   {"ServerConnection", {"ServerConnectionController"}},
                   {"ValuesPasser", {"ValuesPasser"}}}}),
    [](const auto& p) { return std::string(p.param.scene == std::string("00") ? "StartMenu" : p.param.scene); });

}  // namespace
