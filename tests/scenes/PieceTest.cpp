// Pieces that a field instantiates at run time: checked with the scene that names them, built under the
// given parent with their values in place before Awake, one fresh copy per call, and laid out as they join.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using scenes_test::WriteFile;

namespace {

// Makes entries from its piece.
class Spawner : public Component {
 public:
  // Converts to true once it can be called; a call takes the parent Transform and returns the root
  // object of the new copy.
  scenefile::PieceFactory entry;
  Ref<Transform> list;
};

// What an entry saw when it woke.
class Entry : public Component {
 public:
  Ref<Image> picture;
  std::string label;
  // Both flags are recorded inside Awake because a check made after the call could not tell a
  // value set before Awake from one set just after it.
  bool pictureAtAwake = false;
  bool parentedAtAwake = false;

 protected:
  void Awake() override {
    pictureAtAwake = picture.get() != nullptr;
    parentedAtAwake = transform()->parent() != nullptr;
  }
};

// The strings given here are the "type" values and keys that the scene texts below must use. The
// engine's own components are registered as well, since both texts place RectTransform, Image and
// the layout group beside the test's types.
std::shared_ptr<const scenefile::Registry> Registry() {
  auto r = std::make_shared<scenefile::Registry>();
  RegisterEngineComponents(*r);
  r->Register<Spawner>("Spawner").Field("entry", &Spawner::entry).Field("list", &Spawner::list);
  r->Register<Entry>("Entry").Field("picture", &Entry::picture).Field("label", &Entry::label);
  return r;
}

// The list is anchored to its parent's left edge and has zero width, so entry positions depend on
// padding, spacing and entry width alone. The refusal cases find the text "entry": "Card" in here
// and replace it, so its spacing must stay exactly as it is.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "List", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0] },
          { "type": "HorizontalLayoutGroup", "paddingLeft": 50, "spacing": 100 } ] } ] },
  { "name": "Spawner", "components": [ { "type": "Spawner", "entry": "Card", "list": "Canvas/List" } ] }
] })";

// The anchors meet in one point, so sizeDelta is the card's real size, 400 by 300. "./Picture" is
// resolved from the card's own object, which lets the same text serve any number of copies.
constexpr const char* kCard = R"({ "objects": [
  { "name": "Card", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [400, 300] },
      { "type": "Entry", "picture": "./Picture", "label": "card" } ],
    "children": [ { "name": "Picture", "components": [
      { "type": "RectTransform" }, { "type": "Image", "sprite": "Texture/story/wolf" } ] } ] }
] })";

class Pieces : public ::testing::Test {
 protected:
  // The card has to be on disk before a scene is read, because reading the scene also reads the
  // piece it names.
  void SetUp() override { WriteFile(scenes() / "prefabs" / "Card.json", kCard); }
  std::filesystem::path scenes() const { return folder_.path() / "scenes"; }

  // Each call overwrites Menu.json, the file name that the expected error texts contain.
  scenefile::SceneFileResult Read(const std::string& text) {
    WriteFile(scenes() / "Menu.json", text);
    return scenefile::ReadSceneFile(scenes() / "Menu.json", scenes(), Registry());
  }

  // Builds the scene in a harness and returns its spawner.
  Spawner& Start() {
    // Read errors are added as test failures one by one, so a broken scene shows its reasons
    // before the build is tried.
    const auto read = Read(kScene);
    for (const auto& e : read.errors) ADD_FAILURE() << e;
    testing_support::HarnessOptions o;
    o.buildList = {scenefile::MakeSceneDefinition(read.plan)};
    harness_ = std::make_unique<testing_support::EngineHarness>(std::move(o));
    // The build list holds this one scene, so its index is 0. The step after it gives the load a
    // frame to take effect before the spawner is looked up.
    SceneManager::LoadScene(0);
    harness_->Step();
    return *GameObject::Find("Spawner")->GetComponent<Spawner>();
  }

  // Members are destroyed in reverse order: the harness goes first, while the resources root still
  // points at the assets, then the root is put back, and the folder goes last.
  testing_support::TempFolder folder_;
  scenes_test::ResourcesRoot root_{scenes_test::AssetsFolder()};
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

TEST_F(Pieces, EachCallMakesAFreshCopyWithItsValuesInPlaceBeforeAwake) {
  Spawner& spawner = Start();
  ASSERT_TRUE(spawner.entry);
  Transform& list = *spawner.list;
  // No frame is stepped between the calls and the checks, so whatever is expected below must have
  // happened inside the calls themselves.
  GameObject* first = spawner.entry(list);
  GameObject* second = spawner.entry(list);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(list.childCount(), 2);
  for (GameObject* card : {first, second}) {
    auto* entry = card->GetComponent<Entry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->pictureAtAwake) << "the ./ reference is set before Awake, which runs before the call returns";
    EXPECT_TRUE(entry->parentedAtAwake);
    EXPECT_EQ(entry->label, "card");
    ASSERT_TRUE(entry->picture);
    // Compares addresses, so a second copy that still pointed at the first copy's picture would
    // fail here although its reference is set.
    EXPECT_EQ(entry->picture.get(), card->transform().Find("Picture")->gameObject()->GetComponent<Image>())
        << "each copy's reference points into that copy";
  }
  // The picture was decoded once, with the scene, not per copy.
  EXPECT_EQ(first->GetComponent<Entry>()->picture->sprite, second->GetComponent<Entry>()->picture->sprite);
  // Two null sprites would also compare equal, so the shared picture must be shown to exist.
  EXPECT_NE(first->GetComponent<Entry>()->picture->sprite, nullptr);
}

TEST_F(Pieces, TheListLaysEntriesOutAsTheyJoinAndAgainAfterARemoval) {
  Spawner& spawner = Start();
  Transform& list = *spawner.list;
  std::vector<GameObject*> cards;
  for (int k = 0; k < 4; ++k) cards.push_back(spawner.entry(list));
  // An entry's x is its centre: 50 padding plus half of 400 gives 250 for the first, and each
  // further one adds 400 width and 100 spacing. Four entries stand at 250, 750, 1250 and 1750.
  for (int k = 0; k < 4; ++k)
    EXPECT_FLOAT_EQ(cards[static_cast<size_t>(k)]->GetComponent<RectTransform>()->anchoredPosition.x, 250.0f + 500.0f * k)
        << "entry " << k << " in the very frame it was made";
  // The card must be gone before the next one joins; if it still held its place, the fifth would
  // land at 2250.
  DestroyImmediate(cards[0]);
  GameObject* fifth = spawner.entry(list);
  EXPECT_FLOAT_EQ(cards[1]->GetComponent<RectTransform>()->anchoredPosition.x, 250.0f);
  // Three cards remain, so the fifth takes index 3 and stands at 1750, where the fourth stood
  // before the removal.
  EXPECT_FLOAT_EQ(fifth->GetComponent<RectTransform>()->anchoredPosition.x, 250.0f + 3 * 500.0f);
}

struct BadPiece {
  const char* name;
  const char* field;        // the spawner's "entry" value
  const char* pieceName;    // a piece file written for the case ("" for none)
  const char* pieceText;
  // Each fragment must occur in the first reported error; later errors are not looked at.
  std::vector<const char*> message;
  friend void PrintTo(const BadPiece& c, std::ostream* os) { *os << c.name; }
};

class PiecesRefused : public Pieces, public ::testing::WithParamInterface<BadPiece> {};

// No harness is started: the fault has to come out of reading the scene, before anything is built
// or a factory is called.
TEST_P(PiecesRefused, WithTheSceneFieldAndThePiecesOwnFault) {
  const BadPiece c = GetParam();
  if (*c.pieceName) WriteFile(scenes() / "prefabs" / (std::string(c.pieceName) + ".json"), c.pieceText);
  std::string scene = kScene;
  // 15 is the length of the text "entry": "Card" with its quotes and space. For the case Missing
  // the field becomes "entry": "Nope", and the rest of the scene stays valid.
  scene.replace(scene.find("\"entry\": \"Card\""), 15, std::string("\"entry\": \"") + c.field + "\"");
  const auto result = Read(scene);
  EXPECT_FALSE(result.ok());
  ASSERT_FALSE(result.errors.empty());
  for (const char* fragment : c.message)
    EXPECT_NE(result.errors[0].find(fragment), std::string::npos) << "'" << fragment << "' in: " << result.errors[0];
}

// Canvas/List does exist in the scene that names Stray, so that case shows that a piece's
// references are looked up within the piece only. Loop names itself as its entry, which must end
// in an error and not in endless reading. The case names become test names, so they may hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PiecesRefused,
    ::testing::Values(
        BadPiece{"Missing", "Nope", "", "", {"scenes/Menu.json: Spawner: Spawner.entry:", "piece 'Nope'", "no such file"}},
        BadPiece{"UnsafeName", "../Card", "", "", {"Spawner.entry:", "names a file under prefabs/"}},
        BadPiece{"FaultInsideThePiece", "Broken", "Broken",
                 R"({ "objects": [ { "name": "Broken", "components": [ { "type": "Entry", "label": 3 } ] } ] })",
                 {"Spawner.entry:", "piece 'Broken': scenes/prefabs/Broken.json: Broken: Entry.label:", "expected a text"}},
        BadPiece{"ReferenceOutsideThePiece", "Stray", "Stray",
                 R"({ "objects": [ { "name": "Stray", "components": [ { "type": "Entry", "picture": "Canvas/List" } ] } ] })",
                 {"piece 'Stray'", "no object 'Canvas/List'"}},
        BadPiece{"InstantiatesItself", "Loop", "Loop",
                 R"({ "objects": [ { "name": "Loop", "components": [ { "type": "Spawner", "entry": "Loop" } ] } ] })",
                 {"piece 'Loop'", "piece 'Loop' instantiates itself"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
