// The loader refuses faulty scene files with the file and object path, and never leaves half a scene.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "story/ObjectBehaviourScript.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::WriteFile;

namespace {

// A small valid scene; each case below breaks one thing in it.
constexpr const char* kValid = R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
  { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
  { "name": "Rate", "components": [ { "type": "Rate", "commentpopup": "Wolf/Head" } ] },
  { "name": "Wolf", "position": [-4, -2.4, 0],
    "components": [
      { "type": "SpriteRenderer", "sprite": "Texture/story/wolf", "sortingOrder": 4 },
      { "type": "BoxCollider2D", "size": [2, 2] },
      { "type": "ObjectBehaviourScript", "isButton": true,
        "myOwnEvent": [ { "target": "GameManager", "component": "GameManager",
                          "method": "Scene06_MoveWolf", "arg": "Wolf" } ],
        "animationEvent": [ { "target": "Rate", "component": "Rate", "method": "RateStarBtn", "arg": 3 } ] } ],
    "children": [ { "name": "Head", "components": [ { "type": "SpriteRenderer" } ] } ] },
  { "prefab": "Piece", "name": "Placed", "position": [1, 1, 0] }
] })";

// The prefab behind kValid's last entry, which places it under the name "Placed". The listener's
// target "./" has to resolve to whichever copy carries it, so it must keep working after the copy
// is renamed.
constexpr const char* kPiece = R"({ "objects": [
  { "name": "Piece", "components": [
      { "type": "ObjectBehaviourScript",
        "myOwnEvent": [ { "target": "./", "component": "GameObject", "method": "SetActive", "arg": false } ] } ] }
] })";

// Gives each test its own temporary scenes folder, so nothing one test writes is seen by the next.
// The folder is called scenes because the expected messages name files as scenes/Bad.json.
class Loader : public ::testing::Test {
 protected:
  // kValid places Piece, so the prefab has to be on disk before any read. Without it every case
  // would also report a missing file, and the cases that expect exactly one error would fail.
  void SetUp() override { WriteFile(scenes() / "prefabs" / "Piece.json", kPiece); }
  std::filesystem::path scenes() const { return folder_.path() / "scenes"; }

  // Overwrites Bad.json on each call, so one test can read several texts in turn. The scene takes
  // its name from the file: it loads as "Bad", and a "name" key saying anything else is refused.
  scenefile::SceneFileResult Read(const std::string& text, const scenefile::Limits& limits = {}) {
    WriteFile(scenes() / "Bad.json", text);
    return scenefile::ReadSceneFile(scenes() / "Bad.json", scenes(), AppRegistry(), limits);
  }

  // Swaps the first occurrence only, so a pattern that occurs twice in kValid changes the earlier
  // one. A missing pattern is reported with EXPECT, since ASSERT cannot be used in a function that
  // returns a value; the text then comes back unchanged.
  static std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the case's text must occur in the valid scene: " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }

  testing_support::TempFolder folder_;
  // Sprite names are checked while a scene is read, so the real assets folder must be the root:
  // kValid needs Texture/story/wolf to exist there.
  scenes_test::ResourcesRoot root_{scenes_test::AssetsFolder()};
};

// The baseline for the refusal cases. If kValid had a fault of its own, each case would report
// that one as well, so look at this test first when many of them fail together.
TEST_F(Loader, TheValidSceneOfTheCasesIsAccepted) {
  const auto result = Read(kValid);
  for (const auto& e : result.errors) ADD_FAILURE() << e;
  EXPECT_TRUE(result.ok());
}

// One edit to kValid and what the loader must say about it. The edit has to cause a single error,
// because the test counts them, so it must not break a second rule on the way.
struct BadCase {
  const char* name;
  const char* from;  // replaced in the valid scene
  const char* to;
  std::vector<const char*> message;  // fragments the one error must hold
  // GoogleTest finds this by argument lookup and prints the case name in its output instead of the
  // raw bytes of the struct.
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class LoaderRefuses : public Loader, public ::testing::WithParamInterface<BadCase> {};

// Breaks the valid scene in one place, then checks three things: the read fails, no plan comes
// out, and the only error holds all the fragments of the case.
TEST_P(LoaderRefuses, WithTheFileAndObjectPath) {
  const BadCase c = GetParam();
  const auto result = Read(Replace(kValid, c.from, c.to));
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.plan, nullptr) << "no plan, so nothing of the scene can be built";
  // An ASSERT, because the loop after it reads errors[0]. The conditional keeps the failure
  // message itself from indexing an empty list.
  ASSERT_EQ(result.errors.size(), 1u) << (result.errors.empty() ? "" : result.errors[0]);
  for (const char* fragment : c.message) EXPECT_NE(result.errors[0].find(fragment), std::string::npos)
      << "'" << fragment << "' in: " << result.errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderRefuses,
    ::testing::Values(
        BadCase{"UnknownComponent", R"("type": "BoxCollider2D")", R"("type": "BoxColider2D")",
                {"scenes/Bad.json: Wolf:", "unknown component 'BoxColider2D'"}},
        BadCase{"UnknownField", R"("isButton": true)", R"("isButon": true)",
                {"scenes/Bad.json: Wolf: ObjectBehaviourScript:", "unknown field 'isButon'"}},
        BadCase{"WrongType", R"("isButton": true)", R"("isButton": 1)",
                {"Wolf: ObjectBehaviourScript.isButton:", "expected true or false"}},
        BadCase{"FractionForAnInteger", R"("sortingOrder": 4)", R"("sortingOrder": 4.5)",
                {"Wolf: SpriteRenderer.sortingOrder:", "expected an integer"}},
        BadCase{"ShortVector", R"("size": [2, 2])", R"("size": [2])", {"Wolf: BoxCollider2D.size:", "2 numbers"}},
        BadCase{"UnknownKey", R"("position": [-4, -2.4, 0])", R"("positon": [-4, -2.4, 0])",
                {"Wolf:", "unknown key 'positon'"}},
        BadCase{"UnknownMethod", R"("method": "Scene06_MoveWolf")", R"("method": "Scene06_MoveWolves")",
                {"Wolf: ObjectBehaviourScript.myOwnEvent:", "unknown method 'GameManager.Scene06_MoveWolves'"}},
        BadCase{"WrongArgumentKind", R"("arg": 3)", R"("arg": "three")",
                {"Wolf: ObjectBehaviourScript.animationEvent -> Rate.RateStarBtn:", "expected an integer"}},
        BadCase{"MissingArgument", R"(, "arg": 3)", "", {"Wolf:", "Rate.RateStarBtn needs an int argument"}},
        BadCase{"ArgumentForAMethodWithout", R"("method": "RateStarBtn", "arg": 3)",
                R"("method": "hidecomment", "arg": 3)", {"Wolf:", "Rate.hidecomment takes no argument"}},
        BadCase{"MissingListenerTarget", R"("target": "GameManager")", R"("target": "GameManagr")",
                {"Wolf: ObjectBehaviourScript.myOwnEvent:", "no object 'GameManagr'"}},
        BadCase{"TargetWithoutTheComponent", R"("target": "Rate", "component": "Rate")",
                R"("target": "GameManager", "component": "Rate")", {"Wolf:", "'GameManager' has no Rate"}},
        BadCase{"MissingArgumentObject", R"("arg": "Wolf")", R"("arg": "Wolf/Tail")",
                {"Wolf:", "-> GameManager.Scene06_MoveWolf:", "no object 'Wolf/Tail'"}},
        BadCase{"ArgumentObjectWithoutTheComponent", R"("method": "Scene06_MoveWolf", "arg": "Wolf")",
                R"("method": "Scene06_GirlAnim", "arg": "Wolf/Head")",
                {"Wolf:", "'Wolf/Head' has no ObjectBehaviourScript"}},
        BadCase{"MissingReferenceField", R"("commentpopup": "Wolf/Head")", R"("commentpopup": "Wolf/Hat")",
                {"scenes/Bad.json: Rate: Rate.commentpopup:", "no object 'Wolf/Hat'"}},
        BadCase{"MissingAsset", R"("sprite": "Texture/story/wolf")", R"("sprite": "Texture/story/wolves")",
                {"Wolf: SpriteRenderer.sprite:", "no picture 'Texture/story/wolves'"}},
        BadCase{"AssetOutsideTheFolder", R"("sprite": "Texture/story/wolf")", R"("sprite": "../CMakeLists")",
                {"Wolf: SpriteRenderer.sprite:", "no picture '../CMakeLists'"}},
        BadCase{"UnknownPrefab", R"("prefab": "Piece")", R"("prefab": "Peace")",
                {"scenes/prefabs/Peace.json", "no such file"}},
        BadCase{"PrefabPathLeavingTheFolder", R"("prefab": "Piece")", R"("prefab": "../Bad")",
                {"scenes/Bad.json:", "names a file under prefabs/"}},
        BadCase{"SetOnAComponentThePrefabLacks", R"("position": [1, 1, 0])",
                R"("position": [1, 1, 0], "set": { "Camera": { "orthographicSize": 3 } })",
                {"scenes/Bad.json:", "has no Camera to set"}},
        BadCase{"NameWithASlash", R"("name": "Wolf")", R"("name": "Wolf/Big")", {"scenes/Bad.json:", "without '/'"}},
        BadCase{"InvalidJson", R"("size": [2, 2] },)", R"("size": [2, 2] ,)",
                {"scenes/Bad.json:", "invalid JSON at line 9, column 7"}},
        BadCase{"NotAnObjectsList", R"({ "objects": [)", R"({ "object": [)", {"scenes/Bad.json:", "unknown key 'object'"}},
        BadCase{"NameOfAnotherScene", R"({ "objects": [)", R"({ "name": "Other", "objects": [)",
                {"scenes/Bad.json:", "must be its file name, 'Bad'"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Lowers or exceeds one limit at a time, and each message must quote the limit that was hit.
TEST_F(Loader, RefusesFilesBeyondTheLimits) {
  // Nested deeper than the depth limit.
  std::string deep = R"({ "name": "L0")";
  // Builds L0 with a chain of 13 descendants, L1 to L13, which passes a limit of 12 whether or not
  // L0 itself counts as a level. This loop leaves each object and its children array open; the
  // next one closes the 13 pairs, and the line after that closes L0.
  for (int i = 1; i <= 13; ++i) deep += R"(, "children": [ { "name": "L)" + std::to_string(i) + "\"";
  for (int i = 1; i <= 13; ++i) deep += " } ]";
  deep += " }";
  auto result = Read(R"({ "objects": [ )" + deep + " ] }");
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.errors[0].find("nested deeper than 12 levels"), std::string::npos) << result.errors[0];

  // More objects than allowed, prefab copies counted.
  scenefile::Limits few;
  // kValid makes six objects: five at the top level, counting the placed piece, and the wolf's
  // Head.
  few.maxObjects = 3;
  result = Read(kValid, few);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.errors[0].find("more than 3 objects"), std::string::npos) << result.errors[0];

  // A file larger than the size limit is not even parsed.
  scenefile::Limits small;
  // The camera's line in kValid is longer than this by itself.
  small.maxFileBytes = 100;
  result = Read(kValid, small);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.errors[0].find("larger than 100 bytes"), std::string::npos) << result.errors[0];

  // So many listeners on one event.
  scenefile::Limits listeners;
  // Zero means none allowed, not unlimited, so the wolf's single listener on myOwnEvent is already
  // too many.
  listeners.maxListeners = 0;
  result = Read(kValid, listeners);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.errors[0].find("more than 0 listeners"), std::string::npos) << result.errors[0];
}

// A second registration under a taken name must neither replace the first nor add fields to it.
// The two use different component types, so a field of one found under the other would show a
// mix-up.
TEST(Registry, KeepsTheFirstOfTwoRegistrationsOfOneName) {
  engine::scenefile::Registry registry;
  // Created before the registrations so that the error logged by the second one is captured.
  LogCapture log;
  registry.Register<ObjectBehaviourScript>("Prop").Field("isButton", &ObjectBehaviourScript::isButton);
  // The refused registration still has to return something that accepts the chained Field call;
  // the field just never becomes visible through Find.
  registry.Register<SpriteRenderer>("Prop").Field("sortingOrder", &SpriteRenderer::sortingOrder);
  ASSERT_NE(registry.Find("Prop"), nullptr);
  EXPECT_NE(registry.Find("Prop")->FindField("isButton"), nullptr);
  EXPECT_EQ(registry.Find("Prop")->FindField("sortingOrder"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "component 'Prop' registered twice"));
}

// Loop's object A has Loop as its child, so expanding it without a check would never end. The
// error names the prefab that closes the circle, not the scene that placed it.
TEST_F(Loader, RefusesAPieceThatPlacesItself) {
  WriteFile(scenes() / "prefabs" / "Loop.json", R"({ "objects": [ { "name": "A", "children": [ { "prefab": "Loop" } ] } ] })");
  const auto result = Read(R"({ "objects": [ { "prefab": "Loop" } ] })");
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.errors[0].find("'scenes/prefabs/Loop.json' places itself"), std::string::npos) << result.errors[0];
}

// Both faults sit on the wolf, in different components. Reading has to go on after the first bad
// value, so that someone fixing a scene sees the whole list in one run.
TEST_F(Loader, ReportsEveryFaultOfAFileAtOnce) {
  std::string text = Replace(kValid, R"("isButton": true)", R"("isButton": 1)");
  text = Replace(text, R"("sortingOrder": 4)", R"("sortingOrder": "four")");
  const auto result = Read(text);
  EXPECT_EQ(result.errors.size(), 2u);
}

// The build list is all or nothing: Good is valid, yet it is not returned either, because Bad next
// to it is faulty. The one error comes from Bad, which shows that Good added none.
TEST_F(Loader, AFaultySceneRefusesTheWholeBuildList) {
  WriteFile(scenes() / "Good.json", kValid);
  WriteFile(scenes() / "Bad.json", Replace(kValid, R"("isButton": true)", R"("isButon": true)"));
  WriteFile(scenes() / "index.json", R"({ "scenes": ["Good", "Bad"] })");
  const auto list = scenefile::LoadBuildList(scenes(), AppRegistry());
  EXPECT_FALSE(list.ok());
  EXPECT_TRUE(list.scenes.empty());
  ASSERT_EQ(list.errors.size(), 1u);
  EXPECT_NE(list.errors[0].find("scenes/Bad.json: Wolf"), std::string::npos) << list.errors[0];
}

// Faults in index.json itself, or in what it lists, must also leave the build list empty.
TEST_F(Loader, RefusesABadIndex) {
  struct IndexCase {
    const char* text;
    const char* message;
  };
  // Good.json is valid in each round, so the refusal can only come from the index text. A failed
  // ASSERT in the body returns from the whole test, so the cases after it would not run.
  for (const IndexCase& c : {IndexCase{R"({ "scenes": ["Good", "Good"] })", "listed twice"},
                             IndexCase{R"({ "scenes": ["../Good"] })", "letters, digits"},
                             IndexCase{R"({ "scenes": "Good" })", "expected {\"scenes\""},
                             IndexCase{R"({ "scenes": ["Missing"] })", "scenes/Missing.json: no such file"},
                             IndexCase{R"({ "scenes": [)", "invalid JSON"}}) {
    WriteFile(scenes() / "Good.json", kValid);
    WriteFile(scenes() / "index.json", c.text);
    const auto list = scenefile::LoadBuildList(scenes(), AppRegistry());
    EXPECT_TRUE(list.scenes.empty()) << c.text;
    ASSERT_FALSE(list.errors.empty()) << c.text;
    EXPECT_NE(list.errors[0].find(c.message), std::string::npos) << list.errors[0];
  }
}

// An asset that was there when the list was read but no longer decodes: the scene is refused when it is
// built, before any of its objects exists, and the player is told once.
TEST_F(Loader, ASceneWhoseAssetFailsToLoadIsBuiltEmpty) {
  // A private copy of the one picture kValid uses, so that it can be damaged without touching the
  // real assets.
  testing_support::TempFolder assets;
  std::filesystem::create_directories(assets.path() / "Texture" / "story");
  std::filesystem::copy_file(scenes_test::AssetsFolder() / "Texture" / "story" / "wolf.png",
                             assets.path() / "Texture" / "story" / "wolf.png");
  scenes_test::ResourcesRoot root(assets.path());
  // Has to come before the picture is overwritten: the read must succeed with a plan, so that the
  // failure is left for the moment the scene is built.
  const auto result = Read(kValid);
  ASSERT_TRUE(result.ok());
  WriteFile(assets.path() / "Texture" / "story" / "wolf.png", "not a picture");

  std::vector<std::string> refusals;
  scenefile::LoadOptions options;
  // Captures refusals by reference, so that vector has to outlive the harness that may run the
  // callback. It does, being declared earlier and therefore destroyed later.
  options.onRefused = [&](const std::string& e) { refusals.push_back(e); };
  testing_support::HarnessOptions harnessOptions;
  harnessOptions.buildList = {scenefile::MakeSceneDefinition(result.plan, options)};
  testing_support::EngineHarness harness(std::move(harnessOptions));
  LogCapture log;
  SceneManager::LoadScene(0);
  EXPECT_TRUE(refusals.empty()) << "never inside the call that asked for the load";
  // LoadScene only asks for the load; the scene is built while frames are stepped, and that is
  // when the refusal arrives.
  harness.StepFrames(2);
  // The refused scene still becomes the active one under its own name, only with no root objects
  // in it.
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Bad");
  EXPECT_TRUE(SceneManager::GetActiveScene().GetRootGameObjects().empty());
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_NE(refusals[0].find("asset 'Texture/story/wolf' cannot be loaded"), std::string::npos) << refusals[0];
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scene 'Bad' refused"));
}

// Values reach the components before Awake, and listeners call what they name with their argument.
TEST_F(Loader, AppliesFieldsBeforeAwakeAndWiresListeners) {
  // Follows one scene from text to running objects: the read gives a plan, the plan becomes a
  // scene definition at build index 0, and stepping frames after LoadScene builds it.
  const auto result = Read(kValid);
  ASSERT_TRUE(result.ok());
  testing_support::HarnessOptions harnessOptions;
  harnessOptions.buildList = {scenefile::MakeSceneDefinition(result.plan)};
  testing_support::EngineHarness harness(std::move(harnessOptions));
  SceneManager::LoadScene(0);
  harness.StepFrames(2);
  GameObject* wolf = GameObject::Find("Wolf");
  ASSERT_NE(wolf, nullptr);
  auto* prop = wolf->GetComponent<ObjectBehaviourScript>();
  ASSERT_NE(prop, nullptr);
  EXPECT_TRUE(prop->isButton);
  EXPECT_EQ(prop->mySp.get(), wolf->GetComponent<SpriteRenderer>()) << "Awake ran with the renderer in place";
  EXPECT_EQ(wolf->transform().localPosition(), (Vector3{-4, -2.4f, 0}));
  EXPECT_EQ(wolf->GetComponent<SpriteRenderer>()->sortingOrder, 4);
  ASSERT_NE(wolf->GetComponent<SpriteRenderer>()->sprite, nullptr);

  // The wolf's click climbs it: the listener passed the wolf's own transform.
  harness.Tap(*wolf);
  // Long enough for the climb to finish. The wolf starts at y = -2.4 from the file and ends at
  // -0.95, so it has risen by 1.45.
  harness.RunFor(1.2);
  EXPECT_NEAR(wolf->transform().position().y, -0.95f, 0.01f);

  // The placed piece's own listener names "./": it deactivates the placed copy, not the piece's file name.
  GameObject* placed = GameObject::Find("Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform().localPosition(), (Vector3{1, 1, 0}));
  // Fired directly, since the piece's file gives it no collider to tap. SetActive(false) hides the
  // copy without destroying it, so the pointer can still be read afterwards.
  placed->GetComponent<ObjectBehaviourScript>()->myOwnEvent.Invoke();
  EXPECT_FALSE(placed->activeSelf());
}

}  // namespace
