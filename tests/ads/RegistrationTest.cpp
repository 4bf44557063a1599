/*
 * Checks that a KelvanePlugin component can be configured from a JSON scene file. Both tests wrap
 * a component description in a one-object scene, write it to a temporary folder and read it back
 * with a registry that knows the engine's and the ads components. A good file is made into a
 * scene, loaded and compared field by field; a bad one must come back with an error.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ads/KelvanePlugin.h"
#include "ads/Registrations.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"
#include "tests/support/EngineTest.h"

using advertising::KelvanePlugin;

namespace {

std::shared_ptr<const engine::scenefile::Registry> Registry() {
  auto r = std::make_shared<engine::scenefile::Registry>();
  engine::RegisterEngineComponents(*r);
  RegisterAdsComponents(*r);
  return r;
}

engine::scenefile::SceneFileResult Read(const testing_support::TempFolder& folder, const std::string& components) {
  const std::filesystem::path file = folder.path() / "Ads.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadSceneFile opens it.
  std::ofstream(file) << R"({"objects": [{"name": "KelvanePlugin", "components": [)" + components + "]}]}";
  return engine::scenefile::ReadSceneFile(file, folder.path(), Registry());
}

TEST(KelvanePluginSceneFile, SettingsComeFromTheSceneFileBeforeTheMediatorWakes) {
  testing_support::TempFolder folder;
  const auto result = Read(folder, R"({"type": "KelvanePlugin", "tapsellUse": true, "interstitialPerSceneNumber": 4,
      "tapsellBannerScenes": "0110", "horizontalGravity": "Top", "verticalGravity": "Left",
      "deemaBannerPosition": "BottomRight", "adiveryBannerPosition": "Top", "ourAdsIconUrl": "http://own/icon.json"})");
  ASSERT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors[0]);
  testing_support::HarnessOptions o;
  // The plan is the only entry in the build list, so LoadScene(0) below picks it. The plugin is
  // looked up after a step has carried out the load.
  o.buildList = {engine::scenefile::MakeSceneDefinition(result.plan)};
  testing_support::EngineHarness h(std::move(o));
  engine::SceneManager::LoadScene(0);
  h.Step();
  KelvanePlugin* k = KelvanePlugin::USE.get().get();
  ASSERT_TRUE(k);
  EXPECT_TRUE(k->tapsellUse);
  EXPECT_EQ(k->interstitialPerSceneNumber, 4);
  EXPECT_EQ(k->tapsellBannerScenes, "0110");
  EXPECT_EQ(k->horizontalGravity, platform::TapsellGravity::Top);
  EXPECT_EQ(k->verticalGravity, platform::TapsellGravity::Left);
  EXPECT_EQ(k->deemaBannerPosition, platform::DeemaBannerPosition::BottomRight);
  EXPECT_EQ(k->adiveryBannerPosition, platform::AdiveryBannerPosition::Top);
  EXPECT_EQ(k->ourAdsIconUrl, "http://own/icon.json");
  EXPECT_EQ(k->fullScreenBannerRate, 8);  // not in the file: the default
}

TEST(KelvanePluginSceneFile, UnknownFieldsAndValuesAreRefusedWithThePlace) {
  testing_support::TempFolder folder;
  // One document per kind of mistake: a key one letter short of tapsellUse, a value that is no
  // banner position, and a string where the test above gives a number.
  for (const char* bad : {R"({"type": "KelvanePlugin", "tapselUse": true})",
                          R"({"type": "KelvanePlugin", "deemaBannerPosition": "Middle"})",
                          R"({"type": "KelvanePlugin", "interstitialPerSceneNumber": "15"})"}) {
    const auto result = Read(folder, bad);
    ASSERT_FALSE(result.ok()) << bad;
    ASSERT_FALSE(result.errors.empty());
    EXPECT_NE(result.errors[0].find("KelvanePlugin"), std::string::npos) << result.errors[0];
  }
}

}  // namespace
