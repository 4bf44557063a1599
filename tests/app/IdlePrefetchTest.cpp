// The player's idle time decodes the start's next scene ahead: only in time left before the frame, and only
// that one scene.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "app/IdlePrefetch.h"
#include "engine/media/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

// An ofstream does not create folders and fails without an exception, so the parents are made
// first.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

struct PrefetchCase {
  const char* name;
  int spareMs;         // time before the frame given to the prefetch
  bool buildBFirst;    // B, the start's next scene, is built (from its files) before the one checked
  const char* target;  // the scene whose picture is removed, then loaded
  // Whether the target's object is expected to exist after its load.
  bool built;
  friend void PrintTo(const PrefetchCase& c, std::ostream* os) { *os << c.name; }
};

class IdlePrefetchTest : public ::testing::TestWithParam<PrefetchCase> {};

// The target's picture is deleted just before its scene loads, so the scene can be built only if
// the picture was decoded beforehand. Finding its object therefore tells whether the prefetch
// reached it.
TEST_P(IdlePrefetchTest, DecodesOnlyTheStartsNextSceneInTheTimeLeft) {
  const PrefetchCase& c = GetParam();
  testing_support::TempFolder folder;
  const fs::path res = folder.path();
  // The resource root is shared by the whole process. This puts it back even when an ASSERT leaves
  // early, and before the temporary folder goes, as locals are destroyed in reverse order.
  struct RootBack {
    fs::path previous = engine::Resources::root();
    ~RootBack() { engine::Resources::SetRoot(previous); }
  } rootBack;
  engine::Resources::SetRoot(res);
  Write(res / "scenes" / "index.json", R"({"scenes": ["A", "B", "C"]})");
  for (const std::string name : {"A", "B", "C"}) {
    fs::create_directories(res / "Texture");
    // The scenes get separate copies of one image, so deleting one picture leaves the others
    // loadable.
    fs::copy_file(fs::path(STORYBOOK_SOURCE_DIR) / "assets" / "Texture" / "ui" / "close.png",
                  res / "Texture" / (name + ".png"));
    // Scene A, for example, holds one object "InA" whose sprite is "Texture/A".
    Write(res / "scenes" / (name + ".json"), R"({"objects": [ {"name": "In)" + name +
                                                 R"(", "components": [ {"type": "SpriteRenderer", "sprite": "Texture/)" +
                                                 name + R"("} ]} ]})");
  }
  auto registry = std::make_shared<engine::scenefile::Registry>();
  engine::RegisterEngineComponents(*registry);
  auto list = engine::scenefile::LoadBuildList(res / "scenes", registry);
  ASSERT_TRUE(list.ok());
  testing_support::HarnessOptions options;
  // Only the scenes are moved out; list.plans is still needed for the prefetcher below.
  options.buildList = std::move(list.scenes);
  testing_support::EngineHarness harness(std::move(options));
  {
    storybook::IdlePrefetch ahead(list.plans);
    // Worked out anew at every call, so earlier frames do not eat into the time. With 0 ms the
    // deadline has already come when Use gets it.
    const auto spare = [&] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(c.spareMs); };
    ahead.Use(spare());  // before any scene is active: nothing to aim at yet
    engine::SceneManager::LoadScene("A");
    harness.StepFrames(2);
    ahead.Use(spare());
    // B is now built and active, and this further call to Use must not move on to C.
    if (c.buildBFirst) {
      engine::SceneManager::LoadScene("B");
      harness.StepFrames(2);
      ahead.Use(spare());
    }
    fs::remove(res / "Texture" / (std::string(c.target) + ".png"));
    engine::SceneManager::LoadScene(c.target);
    harness.StepFrames(2);
    EXPECT_EQ(engine::GameObject::Find(std::string("In") + c.target) != nullptr, c.built);
  }
}

// Rows with 1000 ms have ample time, so a missing C there shows a choice of scene, not a lack of
// time.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdlePrefetchTest,
    ::testing::Values(PrefetchCase{"TheStartsNextSceneWithTimeToSpare", 1000, false, "B", true},
                      PrefetchCase{"NoTimeBeforeTheFrame", 0, false, "B", false},
                      PrefetchCase{"NotTheSceneAfterThat", 1000, false, "C", false},
                      PrefetchCase{"NothingOnceTheNextSceneWasBuilt", 1000, true, "C", false}),
    [](const ::testing::TestParamInfo<PrefetchCase>& p) { return std::string(p.param.name); });

}  // namespace
