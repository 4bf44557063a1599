// A scene's assets decoded ahead are what its build uses, only that scene's build, and only the next one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;
using scenes_test::WriteFile;

namespace {

struct AheadCase {
  const char* name;
  const char* aimAt;      // "A", "B" or "" (none)
  bool decodeAll;         // step until nothing is left, else not at all
  const char* buildFirst; // a scene built before A, or ""
  bool built;             // whether A builds once its files are gone
  friend void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }
};

class AssetsAheadTest : public ::testing::TestWithParam<AheadCase> {};

// Scene A shows a picture and holds a sound; B has neither. A's files are removed before A loads, so A
// builds only from what was decoded ahead for it.
TEST_P(AssetsAheadTest, ASceneBuildsFromItsOwnAssetsDecodedAheadOnly) {
  const AheadCase& c = GetParam();
  testing_support::TempFolder folder;
  const auto res = folder.path();
  std::filesystem::create_directories(res / "Texture" / "t");
  std::filesystem::create_directories(res / "Sound" / "s");
  std::filesystem::copy_file(AssetsFolder() / "Texture" / "ui" / "close.png", res / "Texture" / "t" / "pic.png");
  std::filesystem::copy_file(AssetsFolder() / "Sound" / "story" / "welcome.mp3", res / "Sound" / "s" / "clip.mp3");
  WriteFile(res / "scenes" / "index.json", R"({"scenes": ["A", "B"]})");
  WriteFile(res / "scenes" / "A.json", R"({"objects": [ {"name": "Pic", "components": [
      {"type": "SpriteRenderer", "sprite": "Texture/t/pic"}, {"type": "AudioSource", "clip": "Sound/s/clip"} ]} ]})");
  WriteFile(res / "scenes" / "B.json", R"({"objects": [ {"name": "Plain"} ]})");
  scenes_test::ResourcesRoot root{res};

  auto refused = std::make_shared<std::string>();
  scenefile::LoadOptions options;
  options.onRefused = [refused](const std::string& e) { *refused = e; };
  auto list = scenefile::LoadBuildList(res / "scenes", AppRegistry(), options);
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list.plans.size(), 2u);
  testing_support::HarnessOptions harnessOptions;
  harnessOptions.buildList = std::move(list.scenes);
  testing_support::EngineHarness harness(std::move(harnessOptions));

  const std::string aim = c.aimAt;
  if (!aim.empty()) scenefile::AssetsAhead::Aim(list.plans[aim == "A" ? 0 : 1]);
  int steps = 0;
  if (c.decodeAll)
    while (++steps < 10 && scenefile::AssetsAhead::Step()) {
    }
  if (c.decodeAll && aim == "A") EXPECT_EQ(steps, 2);  // one step per asset
  if (*c.buildFirst) {
    SceneManager::LoadScene(c.buildFirst);
    harness.StepFrames(2);
  }
  std::filesystem::remove(res / "Texture" / "t" / "pic.png");
  std::filesystem::remove(res / "Sound" / "s" / "clip.mp3");
  SceneManager::LoadScene("A");
  harness.StepFrames(2);
  scenefile::AssetsAhead::Aim(nullptr);

  EXPECT_EQ(GameObject::Find("Pic") != nullptr, c.built);
  if (c.built) {
    EXPECT_EQ(*refused, "");
  } else {
    EXPECT_NE(refused->find("cannot be loaded"), std::string::npos) << *refused;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetsAheadTest,
    ::testing::Values(AheadCase{"DecodedAheadForIt", "A", true, "", true},
                      AheadCase{"AimedAtButNothingDecoded", "A", false, "", false},
                      AheadCase{"DroppedByAnotherScenesBuild", "A", true, "B", false},
                      AheadCase{"DecodedForAnotherScene", "B", true, "", false},
                      AheadCase{"NothingAimedAt", "", true, "", false}),
    [](const ::testing::TestParamInfo<AheadCase>& p) { return std::string(p.param.name); });

}  // namespace
