#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "cartoons/Registrations.h"
#include "cartoons/TvVideoManager.h"
#include "cartoons/UniwebviewManager.h"
#include "cartoons/UserMessageHandler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "tests/cartoons/CartoonsFixture.h"

using namespace engine;
using namespace cartoons_test;

namespace {

// The services as a scene file places them: the gift cartoon's panels under its canvas, the message popup
// under the message service, a gift button wired to the cartoon service, and the mini TV.
const char* kScene = R"({"objects": [
  {"name": "Cartoons", "components": [
     {"type": "Canvas"},
     {"type": "UniwebviewManager", "toonsHost": "http://toons.test", "GiftVideoPanel": "Cartoons/Gift",
      "loaderVideoPanel": "Cartoons/Loader", "BtnGetReward": "Cartoons/Reward", "videopanel": "Cartoons/Video",
      "ProgressPanel": "Cartoons/Bar", "tvPanel": "Cartoons/TV", "BtnExit": "Cartoons/Exit",
      "canvas_": "Cartoons", "DisableAutoRotate": true}],
   "children": [
     {"name": "Gift", "active": false}, {"name": "Loader", "active": false},
     {"name": "Reward", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [100, 50]}]},
     {"name": "Video", "components": [{"type": "RectTransform"}]},
     {"name": "Bar", "components": [{"type": "RectTransform"}]},
     {"name": "TV", "active": false, "children": [
        {"name": "Screen", "components": [{"type": "VideoPlayer", "playOnAwake": false}, {"type": "TvVideoManager"}]}]},
     {"name": "Exit", "components": [{"type": "RectTransform"}]},
     {"name": "GiftButton", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100],
         "sizeDelta": [80, 80]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Cartoons", "component": "UniwebviewManager",
                                        "method": "showRewardVideo"}]}]}]},
  {"name": "Messages", "components": [
     {"type": "UserMessageHandler", "appID": 7, "messagesHost": "http://messages.test", "SceneName": "Cartoons",
      "MessageUI": "Messages/MessageUI", "GiftUI": "Messages/GiftUI", "GiftUIpopup": "Messages/GiftUI/box"}],
   "children": [{"name": "MessageUI", "active": false}, {"name": "GiftUI", "active": false, "children": [{"name": "box"}]}]}
]})";

TEST(CartoonsSceneFile, TheServicesReadTheirSettingsAndControlsCallThem) {
  testing_support::TempFolder folder;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before it is read below.
  std::ofstream(folder.path() / "Cartoons.json") << kScene;
  auto registry = std::make_shared<scenefile::Registry>();
  // Both sets are needed, because the scene mixes engine types such as Canvas and Button with the
  // cartoon services.
  RegisterEngineComponents(*registry);
  RegisterCartoonsComponents(*registry);
  const auto read = scenefile::ReadSceneFile(folder.path() / "Cartoons.json", folder.path(), registry);
  ASSERT_TRUE(read.ok()) << (read.errors.empty() ? "" : read.errors[0]);

  testing_support::HarnessOptions options;
  // The only entry in the build list, hence scene index 0 in LoadScene.
  options.buildList = {scenefile::MakeSceneDefinition(read.plan)};
  testing_support::EngineHarness h(std::move(options));
  Services s;
  s.Install(h);
  SceneManager::LoadScene(0);
  // Lets the load take effect and the services start, so that their first requests are on record.
  h.StepFrames(2);

  UniwebviewManager* cartoons = UniwebviewManager::instance.get().get();
  ASSERT_NE(cartoons, nullptr);
  EXPECT_EQ(cartoons->toonsHost, "http://toons.test");
  // "Cartoons/Gift" names an inactive object, so this also shows that path references reach
  // objects that are switched off.
  EXPECT_EQ(cartoons->GiftVideoPanel.get(), GameObject::Find("Cartoons")->transform().Find("Gift")->gameObject());
  EXPECT_NE(cartoons->canvas_.get(), nullptr);
  EXPECT_TRUE(cartoons->DisableAutoRotate);
  UserMessageHandler* messages = UserMessageHandler::Instance.get().get();
  ASSERT_NE(messages, nullptr);
  EXPECT_EQ(messages->appID, 7);
  EXPECT_EQ(messages->SceneName, "Cartoons");
  // Two levels down, below an inactive parent.
  EXPECT_NE(messages->GiftUIpopup.get(), nullptr);
  // The appID from the file, 7, forms the last part of the address, so this line checks the
  // setting in use and not only its stored value.
  EXPECT_EQ(s.Requests("http://messages.test/manage/varnet/msg/7").size(), 1u);
  EXPECT_EQ(s.Requests(std::string("http://toons.test/minitoons/") + kPackage).size(), 1u);

  // The gift button: with no cartoon list yet, the service fetches it again.
  h.Tap(*GameObject::Find("Cartoons")->transform().Find("GiftButton")->gameObject());
  EXPECT_EQ(s.Requests(std::string("http://toons.test/minitoons/") + kPackage).size(), 2u);
}

}  // namespace
