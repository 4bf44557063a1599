// The long-lived services' panels as the shipped scene files build them: each one that opens over a page
// has a control that closes it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ads/KelvanePlugin.h"
#include "cartoons/UserMessageHandler.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/EngineTest.h"

using advertising::KelvanePlugin;

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;

namespace {

// Starts the app from its shipped scenes at Splash, opens a service's panel by calling the service
// directly, then taps the panel's close control and expects the panel to be inactive. The services
// are reached through their static instances, which are there only after SetUp has loaded the
// scene and stepped it.
class ServicePanels : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = scenes_test::ShippedScenesHarness();
    ASSERT_TRUE(harness_);
    SceneManager::LoadScene("Splash");
    harness_->StepFrames(2);
  }

  GameObject& Object(const std::string& path) { return scenes_test::ObjectAt(path); }

  scenes_test::ResourcesRoot root_{AssetsFolder()};
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

TEST_F(ServicePanels, TheOwnFullScreenPanelClosesFromItsOwnControl) {
  KelvanePlugin* ads = KelvanePlugin::USE.get().get();
  ASSERT_NE(ads, nullptr);
  ads->ourAdsFullScreenDownloaded = true;  // as after its picture has loaded
  ads->OurAdsShowFullScreen();
  // The panel is taken by child position, so the name check below catches a reordering of the
  // children in the scene file.
  GameObject* panel = ads->transform()->GetChild(4)->gameObject();
  ASSERT_TRUE(panel->activeSelf());
  ASSERT_EQ(panel->name(), "OurAdsFullScreen");
  harness_->Tap(*panel->transform().Find("BtnClose")->gameObject());
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ServicePanels, TheGiftPopupsCloseButtonHidesThePopup) {
  UserMessageHandler* messages = UserMessageHandler::Instance.get().get();
  ASSERT_NE(messages, nullptr);
  messages->ShowGiftVideo();
  // The popup is given half a second to finish growing, so that the tap meets the button at its
  // final place.
  harness_->RunFor(0.5);  // grown in
  GameObject& gift = Object("UserMessageHandler/GiftUI");
  ASSERT_TRUE(gift.activeSelf());
  harness_->Tap(Object("UserMessageHandler/GiftUI/box/BtnClose"));
  EXPECT_FALSE(gift.activeSelf());
}

}  // namespace
