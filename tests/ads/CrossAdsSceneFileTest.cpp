// The promotion components as scene files name them: a scene with the overlay, its client, the cartoon
// promotion, the mini-TV switch and an animated icon checks out and builds with every field in place.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/CrossAds.h"
#include "ads/CrossAdsRegistrations.h"
#include "ads/OurAdsIconAnimation.h"
#include "ads/TvCrossAds.h"
#include "ads/VelmoraAdsController.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineTest.h"

using advertising::TvCrossAds;
using advertising::VelmoraAdsController;
using advertising::OurAdsIconAnimation;

namespace {

using namespace engine;

// Names in this text refer to each other: adPanel is a path through the object tree, and the Close
// button's onClick names an object, a component and a method. Renaming an object or method means
// changing these strings too. IconActive is left out on purpose of the first component's fields,
// so the test can also see a default.
constexpr const char* kScene = R"({"objects": [
  {"name": "CrossServer", "components": [{"type": "CrossServerConnectionController"}]},
  {"name": "CrossAds", "components": [{"type": "CrossAds", "crossPromotionHost": "https://cross.test",
     "PackageName": "com.storybook", "Market": "Myket", "BannerActive": true, "QuadActive": true,
     "BannerScenes": "1#0", "QuadScenes": "1", "BannerScenesName": "Promo"}],
   "children": [{"name": "EventSystem"}, {"name": "AdsCanvas", "children": [{"name": "Panel", "children": [
     {"name": "Banner", "children": [{"name": "Picture",
       "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}]}]},
  {"name": "VelmoraAds", "components": [{"type": "VelmoraAdsController", "adPanel": "VelmoraAds/Panel",
     "velmoraSceneName": "Cartoons", "banner_urls": ["https://t.test/banner_hor_A.jpg", "https://t.test/b.jpg"]}],
   "children": [{"name": "Panel", "active": false, "children": [{"name": "Close",
     "components": [{"type": "Button", "onClick": [{"target": "VelmoraAds", "component": "VelmoraAdsController",
                                                   "method": "HideAd"}]}]}]}]},
  {"name": "Tv", "components": [{"type": "TvCrossAds", "BannerActive": true, "BannerScenesName": "Promo,Page"}]},
  {"name": "AdIcon", "components": [{"type": "OurAdsIconAnimation", "rotateSpeed": 0.5}]}
]})";

// The text goes through the same stages as a scene on disk: it is written to a file, read and
// checked against the registered component types, turned into a scene definition, and loaded by a
// running engine. The checks then read the live components, not the parsed plan.
TEST(CrossAdsSceneFile, APromotionSceneChecksOutAndBuildsWithItsFields) {
  testing_support::TempFolder folder;
  { std::ofstream(folder.path() / "Promo.json") << kScene; }
  auto registry = std::make_shared<scenefile::Registry>();
  // The scene mixes engine types such as RectTransform, Image and Button with the promotion types,
  // so both sets must be in the registry before the file is read.
  RegisterEngineComponents(*registry);
  RegisterCrossAdsComponents(*registry);
  const scenefile::SceneFileResult result =
      scenefile::ReadSceneFile(folder.path() / "Promo.json", folder.path(), registry);
  // Each reading error is reported as its own failure first; the assertion after the loop then
  // stops the test before a bad plan is built.
  for (const std::string& e : result.errors) ADD_FAILURE() << e;
  ASSERT_TRUE(result.ok());

  testing_support::HarnessOptions options;
  // The build list holds just this scene, which is why it is loaded as index 0 below.
  options.buildList = {scenefile::MakeSceneDefinition(result.plan)};
  testing_support::EngineHarness run(options);
  SceneManager::LoadScene(0);
  run.StepFrames(1);
  CrossAd::CrossAds* display = CrossAd::CrossAds::instance.get().get();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->Market, CrossAd::Market::Myket);
  EXPECT_EQ(display->HostUrl, "https://cross.test");
  // BannerActive and QuadActive come from the scene text, while IconActive is not mentioned there
  // and must stay false.
  EXPECT_TRUE(display->BannerActive && display->QuadActive && !display->IconActive);
  EXPECT_EQ(display->BannerScenes, "1#0");
  // The scene text sets no Banner field on the component, yet the reference must be filled once a
  // frame has run.
  ASSERT_TRUE(display->Banner);
  EXPECT_EQ(display->Banner->name(), "Banner");
  VelmoraAdsController* promotion = VelmoraAdsController::instance.get().get();
  ASSERT_NE(promotion, nullptr);
  EXPECT_EQ(promotion->velmoraSceneName, "Cartoons");
  EXPECT_EQ(promotion->banner_urls[0], "https://t.test/banner_hor_A.jpg");
  ASSERT_TRUE(promotion->adPanel);
  // The panel is saved inactive. It is switched on first because the last check would otherwise
  // pass without HideAd having done anything.
  promotion->adPanel->SetActive(true);
  // Invoking the event exercises the binding by name from the scene text, so a wrong target,
  // component or method shows up as a panel that stays open.
  GameObject::Find("VelmoraAds/Panel/Close")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_FALSE(promotion->adPanel->activeSelf());
  EXPECT_EQ(TvCrossAds::instance.get()->BannerScenesName, "Promo,Page");
  EXPECT_FLOAT_EQ(GameObject::Find("AdIcon")->GetComponent<OurAdsIconAnimation>()->rotateSpeed, 0.5f);
}

}  // namespace
