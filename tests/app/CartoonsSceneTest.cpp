// The cartoons scene after the last page, from the scene files with the player's links and the built-in
// settings of the mini TV: the TV plays there, its list of cartoons opens each one in the hub (which comes
// back here), and every button does something.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/TvCrossAds.h"
#include "app/BuildListSource.h"
#include "app/SubsystemLinks.h"
#include "appstate/ValuesPasser.h"
#include "cartoons/TvVideoManager.h"
#include "cartoons/UniwebviewManager.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/media/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "platform/Services.h"
#include "platform/browser/ScriptedBrowser.h"
#include "tests/support/EngineTest.h"

using advertising::TvCrossAds;

namespace {

using engine::GameObject;
using engine::SceneManager;

// Taken from the source tree, so the tests run on the project's own scene and settings files.
const std::filesystem::path kAssets = std::filesystem::path(STORYBOOK_SOURCE_DIR) / "assets";

// Each id matches the number in its link and differs from the clip's position in the list, so a
// mix-up of position and id would show in the tests below.
const std::vector<tvtoons> kClips = {{"http://toons.test/clips/tv_1.webm", "http://toons.test/cartoon?id=163", 163},
                                     {"http://toons.test/clips/tv_2.webm", "http://toons.test/cartoon?id=168", 168},
                                     {"http://toons.test/clips/tv_3.webm", "http://toons.test/cartoon?id=101", 101}};

// A built-in setting of assets/settings/ads.json.
boost::json::value BuiltInSetting(const std::string& key) {
  // A missing file leaves the text empty and parse throws; an absent key makes at() throw. Either
  // way the test fails instead of running on a made-up default.
  std::ifstream in(kAssets / "settings" / "ads.json");
  std::stringstream text;
  text << in.rdbuf();
  return boost::json::parse(text.str()).at(key);
}

// Starts the app's services from the real scene files, with the network and browser replaced by
// scripted ones. The splash is loaded first, and the tests then move on to the cartoons scene.
class CartoonsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resources keeps one root for the whole process, so the old one is saved here and put back in
    // TearDown.
    previousRoot_ = engine::Resources::root();
    engine::Resources::SetRoot(kAssets);
    auto list = storybook::SceneFileScenes(kAssets);
    ASSERT_TRUE(list) << list.error();
    testing_support::HarnessOptions options;
    options.buildList = std::move(list->scenes);
    harness_ = std::make_unique<testing_support::EngineHarness>(std::move(options));
    // The scripted transport and browser are put in place, and the subsystems linked, before the
    // first scene loads, because services start with that scene.
    engine::Http::Install(std::make_unique<engine::ScriptedTransport>());
    platform::Services::SetBrowser(std::make_shared<platform::ScriptedBrowser>());
    LinkSubsystems();
    // The long-lived services come up with the splash, as in the app.
    SceneManager::LoadScene("Splash");
    harness_->StepFrames(3);
    cartoons = UniwebviewManager::instance.get().get();
    ASSERT_NE(cartoons, nullptr);
    TvCrossAds* promotion = TvCrossAds::instance.get().get();
    ASSERT_NE(promotion, nullptr);
    // The promotion gets its two values straight from the settings file, so the test follows the
    // file if they change.
    promotion->BannerActive = BuiltInSetting("TvCrossAds.BannerActive").as_bool();
    promotion->BannerScenesName = std::string(BuiltInSetting("TvCrossAds.BannerScenesName").as_string());
  }
  void TearDown() override {
    // The harness goes first, so that nothing it still holds sees the resource root change.
    harness_.reset();
    engine::Resources::SetRoot(previousRoot_);
  }

  void OpenCartoons() {
    SceneManager::LoadScene("Cartoons");
    harness_->StepFrames(3);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Cartoons");
  }
  // Throws with the path in the message, so a renamed object fails the test at once and says which
  // one, with no null to check at each call.
  GameObject& Object(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go) throw std::runtime_error("no " + path);
    return *go;
  }
  engine::VideoPlayer* TvPlayer() {
    TvVideoManager* tv = TvVideoManager::instance.get().get();
    // Null covers both a missing manager and a manager without a player, so callers assert on it
    // before use.
    return tv ? tv->player() : nullptr;
  }

  std::unique_ptr<testing_support::EngineHarness> harness_;
  // Not owned here. It is found after the splash and used across scene changes, until TearDown
  // drops the harness.
  UniwebviewManager* cartoons = nullptr;
  std::filesystem::path previousRoot_;
};

TEST_F(CartoonsScene, TheMiniTvPlaysThereAndItsListOpensEachCartoonInTheHub) {
  ASSERT_NE(TvPlayer(), nullptr) << "the mini TV's player has started with the service";
  // Set before the scene opens, since the scene's list of cartoons is built from it: three clips
  // must give three children.
  cartoons->tvtoonslist = kClips;
  OpenCartoons();
  // Which clip comes first isn't fixed, so any of the three is accepted.
  const std::string playing = TvPlayer()->url;
  EXPECT_TRUE(playing == kClips[0].url || playing == kClips[1].url || playing == kClips[2].url)
      << "the TV plays a clip of its list in this scene: '" << playing << "'";

  GameObject& list = Object("CartoonCanvas/CartoonList");
  ASSERT_EQ(list.transform().childCount(), 3);
  // Labels are Persian digits that count from one, while the objects are named from zero: object
  // "0" reads "۱".
  const char* const numbers[] = {"۱", "۲", "۳"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Object("CartoonCanvas/CartoonList/" + std::to_string(i) + "/Label").GetComponent<engine::Text>()->text,
              numbers[i]);
  // Object "1" is the second entry, so the hub must receive the link of kClips[1] and its id, 168.
  harness_->Tap(Object("CartoonCanvas/CartoonList/1"));
  harness_->StepFrames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "VelmoraScene");
  EXPECT_EQ(velmora::ValuesPasser::instanceUrl.get(), kClips[1].link) << "the hub opens the chosen cartoon";
  EXPECT_EQ(velmora::ValuesPasser::LastAnimClick.get(), kClips[1].id);
  EXPECT_EQ(UniwebviewManager::LastSceneIndex(), 17) << "and comes back to the cartoons scene when left";
}

// The first field is the object's name under CartoonCanvas, the second the suffix of the test's
// name, which GoogleTest limits to letters, digits and underscores.
struct ButtonCase {
  const char* button;
  const char* name;
};

class CartoonsSceneButton : public CartoonsScene, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(CartoonsSceneButton, DoesSomethingWithTheBuiltInSettings) {
  // With a single clip there is only one possible pick, so the address can be compared exactly
  // after the tap.
  cartoons->tvtoonslist = {kClips[2]};
  cartoons->toonslist = {"http://toons.test/cartoon?id=7"};
  OpenCartoons();
  ASSERT_NE(TvPlayer(), nullptr);
  // Opening the scene may already have set an address. Clearing it means that a match below can't
  // be left over from then.
  TvPlayer()->url.clear();
  GameObject* gift = cartoons->GiftVideoPanel.get();
  ASSERT_NE(gift, nullptr);
  harness_->Tap(Object(std::string("CartoonCanvas/") + GetParam().button));
  harness_->StepFrames(2);
  const std::string scene = SceneManager::GetActiveScene().name;
  const std::string button = GetParam().button;
  if (button == "VideoAdButton") {
    EXPECT_EQ(TvPlayer()->url, kClips[2].url) << "a clip plays on the mini TV";
  } else if (button == "GiftButton") {
    EXPECT_TRUE(gift->activeSelf()) << "the gift cartoon opens";
  } else if (button == "HubButton") {
    EXPECT_EQ(scene, "VelmoraScene");
  } else {
    // Any button not named above ends up here and is expected to lead to scene "00"; today that is
    // HomeButton alone.
    EXPECT_EQ(scene, "00");
  }
}

// Each button runs as a test of its own with a fresh SetUp, so a scene change caused by one can't
// affect the next. A new button needs a row here and, unless it leads to scene "00", a branch in
// the test.
INSTANTIATE_TEST_SUITE_P(Buttons, CartoonsSceneButton,
                         ::testing::Values(ButtonCase{"VideoAdButton", "PlaysTheTv"}, ButtonCase{"GiftButton", "Gift"},
                                           ButtonCase{"HubButton", "Hub"}, ButtonCase{"HomeButton", "Home"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
