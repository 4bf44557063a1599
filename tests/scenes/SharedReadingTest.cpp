// A build list reads the parts its scenes share once; each scene must still come out as it does when read
// alone, and a fault in a shared part must still be reported for every scene that places it.
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/SceneStages.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;
using scenes_test::WriteFile;

namespace {

// Everything a plan holds that the build uses, pieces included, as one text.
void Describe(const scenefile::PlanNode& node, std::string& out) {
  out += node.path + "|" + node.base + "|" + node.file + "|" + boost::json::serialize(node.desc) + "\n";
  for (const auto& child : node.children) Describe(child, out);
}
std::string Describe(const scenefile::ScenePlan& plan) {
  std::string out = plan.name + " " + plan.file + " objects " + std::to_string(plan.objectCount) + "\n";
  for (const auto& root : plan.roots) Describe(root, out);
  for (const auto& [kind, path] : plan.assets) out += "asset " + std::to_string(static_cast<int>(kind)) + " " + path + "\n";
  for (const auto& [name, piece] : plan.pieces) out += "piece " + name + " {\n" + Describe(*piece) + "}\n";
  return out;
}

TEST(SharedReading, EveryAppSceneReadsAsItDoesAlone) {
  scenes_test::ResourcesRoot root{AssetsFolder()};
  const auto scenes = AssetsFolder() / "scenes";
  const auto list = scenefile::LoadBuildList(scenes, AppRegistry());
  ASSERT_TRUE(list.ok());
  scenefile::ReadShared shared;
  size_t withPieces = 0;
  for (const auto& scene : list.scenes) {
    const auto file = scenes / (scene.name + ".json");
    const auto alone = scenefile::ReadSceneFile(file, scenes, AppRegistry());
    const auto together = scenefile::ReadSceneFile(file, scenes, AppRegistry(), {}, shared);
    ASSERT_TRUE(alone.ok() && together.ok()) << scene.name;
    EXPECT_EQ(Describe(*together.plan), Describe(*alone.plan)) << scene.name;
    withPieces += together.plan->pieces.empty() ? 0 : 1;
  }
  // The shared parts were there to share: page parts placed by many scenes, pieces instantiated by some.
  EXPECT_GT(shared.files.size(), list.scenes.size());
  EXPECT_GT(withPieces, 0u);
}

// Two scenes place the same part; a fault in it is the case.
struct FaultCase {
  const char* name;
  const char* part;        // scenes/prefabs/Part.json
  const char* placement;   // how each scene uses it
  const char* fragment;    // the fault's words in every scene's error
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class SharedFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SharedFault, IsReportedForEverySceneAsWhenEachIsReadAlone) {
  scenes_test::ResourcesRoot root{AssetsFolder()};
  testing_support::TempFolder folder;
  const auto scenes = folder.path() / "scenes";
  WriteFile(scenes / "index.json", R"({"scenes": ["First", "Second"]})");
  WriteFile(scenes / "prefabs" / "Part.json", GetParam().part);
  for (const char* name : {"First", "Second"})
    WriteFile(scenes / (std::string(name) + ".json"), std::string(R"({"objects": [)") + GetParam().placement + "]}");

  const auto list = scenefile::LoadBuildList(scenes, AppRegistry());
  std::vector<std::string> alone;
  for (const char* name : {"First", "Second"}) {
    const auto read = scenefile::ReadSceneFile(scenes / (std::string(name) + ".json"), scenes, AppRegistry());
    alone.insert(alone.end(), read.errors.begin(), read.errors.end());
  }
  EXPECT_TRUE(list.scenes.empty());
  EXPECT_EQ(list.errors, alone);
  EXPECT_EQ(list.errors.size(), 2u);  // one per scene
  for (const auto& e : list.errors) EXPECT_NE(e.find(GetParam().fragment), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SharedFault,
    ::testing::Values(
        FaultCase{"PlacedPartIsNotJson", R"({"objects": [ {"name": "Part",)", R"({"prefab": "Part"})", "invalid JSON"},
        FaultCase{"IncludedPartHasAnUnknownComponent",
                  R"({"objects": [ {"name": "Part", "components": [ {"type": "NoSuchThing"} ]} ]})",
                  R"({"include": "Part"})", "unknown component 'NoSuchThing'"},
        FaultCase{"InstantiatedPieceLacksItsPicture",
                  R"({"objects": [ {"name": "Part", "components": [
                       {"type": "SpriteRenderer", "sprite": "Texture/none/missing"} ]} ]})",
                  R"({"name": "List", "components": [ {"type": "TvCartoonList", "entryTemplate": "Part"} ]})",
                  "no picture 'Texture/none/missing'"}),
    [](const ::testing::TestParamInfo<FaultCase>& c) { return std::string(c.param.name); });

}  // namespace
