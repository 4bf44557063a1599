/*
 * These tests take settings from JSON files to the fields of scene components. A Settings object
 * loads a folder of defaults, is changed by an overrides file or a hosts file, and is then
 * resolved so that "${key}" references become plain text. The order matters: references are
 * replaced in Resolve, so a host changed before it also changes the settings built from that host.
 * The later tests wrap a scene build list with SettingsBindings, load the scene in an engine
 * harness and read the component fields back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ads/CrossAds.h"
#include "ads/KelvanePlugin.h"
#include "ads/VelmoraAdsController.h"
#include "app/Settings.h"
#include "app/SettingsBindings.h"
#include "backend/ServerConnectionController.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "story/GameManager.h"
#include "tests/support/EngineTest.h"

using namespace storybook;
using advertising::KelvanePlugin;
using advertising::VelmoraAdsController;
using testing_support::TempFolder;

namespace {

// Fixture for the tests that need only files and a Settings object. googletest builds a new
// fixture for each test, so files written by one test are not seen by the next.
class SettingsTest : public ::testing::Test {
 protected:
  // Creates the parent folder as needed and replaces a file of the same name, so a test can call
  // it repeatedly with one name. The stream is a temporary that closes at the end of its
  // statement, so the text is on disk before the path is returned.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto p = folder_.path() / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
  }
  // Defaults in defaults/*.json.
  Settings Defaults() {
    // The route setting refers to hosts.toons, which lets the tests see whether a changed host
    // reaches a setting derived from it. The other keys give one default each of a whole number, a
    // decimal and a boolean, and these kinds decide what an override may hold.
    Write("defaults/b.json", R"({"hosts.toons": "http://127.0.0.1:1", "route": "${hosts.toons}/list", "count": 3,
                                 "rate": 0.5, "on": false})");
    // A second file, so that loading has to merge the keys of several files into one set.
    Write("defaults/a.json", R"({"hosts.messages": "http://127.0.0.1:2"})");
    Settings s;
    const Result<> loaded = s.LoadDefaults(folder_.path() / "defaults");
    EXPECT_TRUE(loaded) << loaded.error();
    // Returned before Resolve, so route still holds its reference and callers can change
    // hosts.toons first.
    return s;
  }
  TempFolder folder_;
};

TEST_F(SettingsTest, OverridesReplaceKeyByKeyAndReferencesFollowThem) {
  Settings s = Defaults();
  EXPECT_TRUE(s.Override(Write("o.json", R"({"count": 9, "rate": 2, "hosts.toons": "http://10.0.0.1:5"})")).ok());
  EXPECT_TRUE(s.Resolve().ok());
  EXPECT_EQ(s.Int("count"), 9);
  EXPECT_EQ(s.Number("rate"), 2.0);  // a whole number serves where the default is decimal
  // The stored value is false and the argument is true, so a false result shows that the setting
  // itself was read.
  EXPECT_FALSE(s.Bool("on", true));
  EXPECT_EQ(s.Text("route"), "http://10.0.0.1:5/list");
  // A key that the overrides file leaves out keeps its default.
  EXPECT_EQ(s.Text("hosts.messages"), "http://127.0.0.1:2");
}

TEST_F(SettingsTest, TheRolesFileSetsTheHostsAndSkipsUnknownRoles) {
  Settings s = Defaults();
  EXPECT_TRUE(s.ApplyHosts(Write("roles.json", R"({"toons": "http://127.0.0.1:9001/", "weather": "http://127.0.0.1:9"})")).ok());
  EXPECT_TRUE(s.Resolve().ok());
  EXPECT_EQ(s.Text("hosts.toons"), "http://127.0.0.1:9001");
  EXPECT_EQ(s.Text("route"), "http://127.0.0.1:9001/list");
  // The defaults have no hosts.weather, so that role is passed over without an error and without
  // creating a key. An overrides file is stricter and is refused for an unknown key.
  EXPECT_EQ(s.Find("hosts.weather"), nullptr);
}

TEST_F(SettingsTest, BadFilesAreRefusedWithFileAndKey) {
  // Each pair is the text of a file and a piece of the error it must give. The cases cover a
  // misspelled key, values whose kind differs from the default, a value that is a list, a top
  // level that is no object, and text that ends too early.
  const std::vector<std::pair<std::string, std::string>> overrides = {
      {R"({"cuont": 1})", "unknown setting \"cuont\""},
      {R"({"count": "3"})", "\"count\" must be a whole number, not text"},
      {R"({"count": 2.5})", "\"count\" must be a whole number"},
      {R"({"on": 1})", "\"on\" must be true or false"},
      {R"({"count": [1]})", "must be text, a number or true/false"},
      {R"([1, 2])", "the top level must be a JSON object"},
      {R"({"count": )", "not valid JSON"},
  };
  for (const auto& [text, fragment] : overrides) {
    // A new object for each case, so that a value changed by one file could not hide behind the
    // next one.
    Settings s = Defaults();
    const std::string e = s.Override(Write("bad.json", text)).error();
    // The message must name the file as well as the problem, so that a user with several files
    // knows which one to mend.
    EXPECT_NE(e.find("bad.json"), std::string::npos) << text << ": " << e;
    EXPECT_NE(e.find(fragment), std::string::npos) << text << ": " << e;
    EXPECT_EQ(s.Int("count"), 3) << "a refused file changes nothing";
  }
  // A host needs to be text, start with http or https, have something after the scheme and contain
  // no space. Each case breaks one of these.
  const std::vector<std::pair<std::string, std::string>> roles = {
      {R"({"toons": "ftp://127.0.0.1:1"})", "needs an http or https base address"},
      {R"({"toons": "http://"})", "needs an http or https base address"},
      {R"({"toons": "http://127.0.0.1:1/a b"})", "needs an http or https base address"},
      {R"({"toons": 8080})", "needs an http or https base address"},
  };
  for (const auto& [text, fragment] : roles) {
    Settings s = Defaults();
    const std::string e = s.ApplyHosts(Write("roles.json", text)).error();
    EXPECT_NE(e.find(fragment), std::string::npos) << text << ": " << e;
    // A refused hosts file leaves the default address in place.
    EXPECT_EQ(s.Text("hosts.toons"), "http://127.0.0.1:1");
  }
}

TEST_F(SettingsTest, AFileBeyondTheSizeLimitIsRefused) {
  Settings s = Defaults();
  // The padding is white space inside the object, so the text is valid JSON with a known key and a
  // value of the right kind. It is twelve bytes over the limit, and size is the only reason left
  // to refuse it.
  const std::string e =
      s.Override(Write("big.json", "{\"count\": 1" + std::string(Settings::kMaxFileBytes, ' ') + "}")).error();
  EXPECT_NE(e.find("larger than the limit"), std::string::npos) << e;
}

TEST_F(SettingsTest, ReferencesToUnknownKeysAndCyclesAreRefused) {
  // Each key refers to the other, so replacing references would never end.
  Write("defaults/x.json", R"({"a": "${b}", "b": "${a}"})");
  Settings cycle;
  // Loading succeeds because references are not followed until Resolve, which reports the cycle as
  // nesting that goes too deep.
  ASSERT_TRUE(cycle.LoadDefaults(folder_.path() / "defaults").ok());
  EXPECT_NE(cycle.Resolve().error().find("nest too deep"), std::string::npos);

  // x.json is still in the defaults folder, so these settings hold the a and b pair as well. The
  // message expected below is nevertheless the one about route.
  Settings unknown = Defaults();
  // Set accepts a reference to a key that does not exist; the error comes from Resolve.
  unknown.Set("route", "${hosts.nowhere}/x");
  EXPECT_NE(unknown.Resolve().error().find("unknown setting \"hosts.nowhere\""), std::string::npos);
}

TEST_F(SettingsTest, AKeyDefinedInTwoDefaultsFilesIsRefused) {
  // Both files define count. Default files have no precedence over one another, so a second
  // definition is an error and not an override.
  Write("defaults/c.json", R"({"count": 4})");
  Write("defaults/b.json", R"({"count": 3})");
  Settings s;
  EXPECT_NE(s.LoadDefaults(folder_.path() / "defaults").error().find("defined twice"), std::string::npos);
}

// The shipped defaults load, resolve, and every component setting names a field that takes its value; so
// does the sample configuration over them.
TEST(ShippedSettings, LoadAndCoverEveryBinding) {
  const std::filesystem::path folder = std::filesystem::path(STORYBOOK_SOURCE_DIR) / "assets" / "settings";
  Settings sample;
  ASSERT_TRUE(sample.LoadDefaults(folder).ok());
  // The sample goes through Override, so its keys must exist in the shipped defaults and its
  // values must match their kinds.
  const Result<> overridden = sample.Override(folder / "samples" / "sample.json");
  ASSERT_TRUE(overridden) << overridden.error();
  ASSERT_TRUE(sample.Resolve().ok());
  // Checked after Resolve, when the values are the ones a component would receive. Each problem is
  // added as its own failure, so one run lists them all.
  for (const std::string& problem : SettingsBindings::Standard().Problems(sample)) ADD_FAILURE() << problem;
  // The defaults are checked again without the sample, because a value replaced by the sample
  // would hide a bad default beneath it.
  Settings s;
  ASSERT_TRUE(s.LoadDefaults(folder).ok());
  ASSERT_TRUE(s.Resolve().ok());
  for (const std::string& problem : SettingsBindings::Standard().Problems(s)) ADD_FAILURE() << problem;
  // Any "${" left in a text after Resolve is a reference that was not replaced.
  for (const auto& [key, v] : s.values()) {
    if (v.is_string()) {
      EXPECT_EQ(std::string(v.as_string()).find("${"), std::string::npos) << key;
    }
  }
  // The component's host must come out equal to the shared one, so that changing hosts.legacy is
  // enough to move it.
  EXPECT_EQ(s.Text("ServerConnectionController.legacyHost"), s.Text("hosts.legacy"));
}

// Adding a shipped setting without a row in the README table fails here. Only the keys matter, so
// the settings are not resolved.
TEST(ShippedSettings, EveryKeyIsDocumented) {
  Settings s;
  ASSERT_TRUE(s.LoadDefaults(std::filesystem::path(STORYBOOK_SOURCE_DIR) / "assets" / "settings").ok());
  std::ifstream in(std::filesystem::path(STORYBOOK_SOURCE_DIR) / "app" / "README.md");
  // The extra parentheses around the first iterator are needed: without them C++ reads this line
  // as the declaration of a function.
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The search includes the bars and backquotes of a table cell, so a key mentioned only in
  // running text does not count.
  for (const auto& [key, v] : s.values())
    EXPECT_NE(readme.find("| `" + std::string(key) + "` |"), std::string::npos) << key << " is not in app/README.md";
}

// Settings reach the components of a scene before its Awake and win over the scene's own values.
TEST(SettingsBindingsTest, ABuiltSceneGetsItsSettingsBeforeAwake) {
  Settings s;
  s.Set("ServerConnectionController.legacyHost", "http://127.0.0.1:7");
  const SettingsBindings bindings = SettingsBindings::Standard();
  std::string seenInAwake;
  // Records what legacyHost holds at the moment Awake runs. Looking at the field after the load
  // alone could not tell a setting applied before Awake from one applied later.
  struct Probe : engine::Component {
    std::string* seen = nullptr;
    void Awake() override {
      if (auto* c = gameObject()->GetComponent<velmora::ServerConnectionController>()) *seen = c->legacyHost;
    }
  };
  testing_support::HarnessOptions options;
  // Wrap takes the build list and returns one that also applies the settings. The scene function
  // itself knows nothing about them.
  options.buildList = bindings.Wrap({{"Menu", [&seenInAwake] {
                                        engine::GameObject* go = engine::GameObject::Create("Backend");
                                        // The scene gives the field a value of its own, so the
                                        // test shows that a setting replaces it and does not
                                        // merely fill an empty field.
                                        go->AddComponent<velmora::ServerConnectionController>(
                                            [](velmora::ServerConnectionController& c) { c.legacyHost = "from scene"; });
                                        // The pointer is set in the callback because Awake writes
                                        // through it without a null check.
                                        go->AddComponent<Probe>([&seenInAwake](Probe& p) { p.seen = &seenInAwake; });
                                      }}},
                                    s);
  // Declared after the settings, the bindings and seenInAwake, so it is destroyed before them. The
  // scene function it was given refers to seenInAwake.
  testing_support::EngineHarness h(std::move(options));
  engine::SceneManager::LoadScene(0);
  h.Step();
  auto* controller = engine::GameObject::Find("Backend")->GetComponent<velmora::ServerConnectionController>();
  EXPECT_EQ(controller->legacyHost, "http://127.0.0.1:7");
  EXPECT_EQ(seenInAwake, "http://127.0.0.1:7");
  EXPECT_EQ(controller->adsHost, velmora::backend_defaults::kAdsHost) << "fields without a setting keep their value";
}

// Builds one scene whose components are made by `make` on an inactive object (so no Awake of theirs runs),
// with the settings applied as the player applies them, and loads it; `holder` is that object.
template <class Make>
std::unique_ptr<testing_support::EngineHarness> LoadSceneWith(const SettingsBindings& bindings,
                                                              const Settings& settings, Make make,
                                                              engine::GameObject*& holder) {
  testing_support::HarnessOptions options;
  // make is copied into the function, but holder is captured by reference, so the caller's
  // variable must exist for as long as the scene may be built.
  options.buildList = bindings.Wrap({{"Scene", [make, &holder] {
                                        holder = engine::GameObject::Create("Holder");
                                        // Must come before make. On an active object the added
                                        // components would wake and could do real work or change
                                        // the fields under test.
                                        holder->SetActive(false);
                                        make(*holder);
                                      }}},
                                    settings);
  auto harness = std::make_unique<testing_support::EngineHarness>(std::move(options));
  engine::SceneManager::LoadScene(0);
  harness->Step();
  // Callers keep the harness in a local variable while they read the components of holder.
  return harness;
}

// Each kind of value a setting holds, from a --settings file to the field of a component in a loaded scene.
TEST(SettingsBindingsTest, EveryKindOfSettingReachesItsFieldInALoadedScene) {
  TempFolder folder;
  const auto file = folder.path() / "mine.json";
  // One key for each kind of value and each way to write an enum: by name in any letter case, or
  // by number. Every key must exist in the shipped defaults, or Override would refuse the whole
  // file.
  std::ofstream(file) << R"({
    "CrossAds.QuadActive": true,
    "GameManager.instantEpisodeIdA": 901,
    "KelvanePlugin.tapsellAppKey": "key-from-file",
    "KelvanePlugin.horizontalGravity": "tOP",
    "CrossAds.Market": "googleplay",
    "KelvanePlugin.deemaBannerPosition": 7,
    "VelmoraAdsController.bannerUrlB": "http://127.0.0.1:9/b.jpg",
    "KelvanePlugin.fullScreenBannerRate": 3
  })";
  Settings s;
  ASSERT_TRUE(s.LoadDefaults(std::filesystem::path(STORYBOOK_SOURCE_DIR) / "assets" / "settings").ok());
  ASSERT_TRUE(s.Override(file).ok());
  ASSERT_TRUE(s.Resolve().ok());
  const SettingsBindings bindings = SettingsBindings::Standard();
  engine::GameObject* holder = nullptr;
  const auto h = LoadSceneWith(bindings, s, [](engine::GameObject& go) {
    // The scene picks yandex, so finding Googleplay afterwards shows that the value from the file
    // won.
    go.AddComponent<CrossAd::CrossAds>([](CrossAd::CrossAds& c) { c.Market = CrossAd::Market::yandex; });
    go.AddComponent<GameManager>();
    go.AddComponent<KelvanePlugin>();
    go.AddComponent<VelmoraAdsController>();
  }, holder);
  // holder is set only when the scene function runs, so a scene that was not built stops the test
  // here and not at a null pointer.
  ASSERT_NE(holder, nullptr);
  engine::GameObject& go = *holder;
  const auto& cross = *go.GetComponent<CrossAd::CrossAds>();
  const auto& kelvane = *go.GetComponent<KelvanePlugin>();
  // The keys bannerUrlA and bannerUrlB reach elements 0 and 1 of the banner_urls list.
  const auto& velmora = *go.GetComponent<VelmoraAdsController>();
  // The comparisons are made while the table is built; the loop below only reports them, with the
  // name of the case that failed. Keys absent from the file show that a shipped default travels
  // the same path as an override.
  const struct {
    const char* key;
    bool same;
  } cases[] = {
      {"bool", cross.QuadActive},
      {"int", go.GetComponent<GameManager>()->instantEpisodeIdA == 901},
      {"int from a shipped default", kelvane.interstitialPerSceneNumber == 15},
      {"int override", kelvane.fullScreenBannerRate == 3},
      {"text", kelvane.tapsellAppKey == "key-from-file"},
      {"enum by name, any case", kelvane.horizontalGravity == platform::TapsellGravity::Top},
      {"enum by name from a default", kelvane.verticalGravity == platform::TapsellGravity::Center},
      {"enum by name over the scene's value", cross.Market == CrossAd::Market::Googleplay},
      {"enum by number", kelvane.deemaBannerPosition == platform::DeemaBannerPosition::BottomRight},
      {"enum by number from a default", kelvane.adiveryBannerPosition == platform::AdiveryBannerPosition::Bottom},
      {"list element A from a default", velmora.banner_urls[0] == s.Text("VelmoraAdsController.bannerUrlA")},
      {"list element B", velmora.banner_urls[1] == "http://127.0.0.1:9/b.jpg"},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.same) << c.key;
}

// A component of a registry of its own: a decimal field takes a whole number, and what a setting cannot
// be or name is reported and leaves the field alone.
TEST(SettingsBindingsTest, ValuesThatDoNotFitTheFieldAreReportedAndSkipped) {
  enum class Side { Left, Right };
  // The initial values differ from everything set below, so a field left alone can be told from
  // one that was written.
  struct Gauge : engine::Component {
    float level = 0.5f;
    int32_t count = 4;
    Side side = Side::Left;
    std::string label = "own";
    engine::Ref<engine::GameObject> target;
  };
  // The bindings know component types through a registry. This one holds only Gauge, so any other
  // type name is unknown to them.
  auto registry = std::make_shared<engine::scenefile::Registry>();
  registry->Register<Gauge>("Gauge")
      .Field("level", &Gauge::level)
      .Field("count", &Gauge::count)
      .EnumField("side", &Gauge::side, {{"Left", Side::Left}, {"Right", Side::Right}})
      .Field("label", &Gauge::label)
      .Field("target", &Gauge::target);
  Settings s;
  s.Set("Gauge.level", 2);
  // 2 to the power 40 fits the 64-bit integer of a setting but not the 32-bit field. It must be
  // reported and not cut down to its low bits, which are zero.
  s.Set("Gauge.count", int64_t{1} << 40);
  s.Set("Gauge.side", "Middle");
  s.Set("Gauge.label", 3);
  s.Set("Gauge.target", "Holder");
  s.Set("Gauge.missing", true);
  s.Set("Gauje.level", 1.5);
  // Has no entry in the expected list: this key belongs to no component and is not reported,
  // unlike the misspelled Gauje.
  s.Set("player.frameRate", 30);
  const SettingsBindings bindings(registry);
  const std::vector<std::string> problems = bindings.Problems(s);
  // In the order in which the settings were set, since the lists are compared index by index. Each
  // text has to be the beginning of its problem, which may go on after it.
  const std::vector<std::string> expected = {
      "Settings: Gauge.count: integer out of the 32-bit range",
      "Settings: Gauge.side has no value named 'Middle'",
      "Settings: Gauge.label: expected a text, found an integer",
      "Settings: Gauge.target: a setting cannot set an object, asset, event or piece field",
      "Settings: Gauge.missing: Gauge has no such field",
      "Settings: Gauje.level names no component type of the scene files",
  };
  // Stops the test on a length mismatch, because the loop indexes problems by the length of
  // expected.
  ASSERT_EQ(problems.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(problems[i].find(expected[i]), 0u) << problems[i];

  engine::GameObject* holder = nullptr;
  // The same settings are now applied to a real component. Only level changes, from 0.5 to 2; the
  // refused values neither stop the load nor touch their fields.
  const auto h = LoadSceneWith(bindings, s, [](engine::GameObject& go) { go.AddComponent<Gauge>(); }, holder);
  ASSERT_NE(holder, nullptr);
  const Gauge& g = *holder->GetComponent<Gauge>();
  EXPECT_EQ(g.level, 2.0f);
  EXPECT_EQ(g.count, 4);
  EXPECT_EQ(g.side, Side::Left);
  EXPECT_EQ(g.label, "own");
  EXPECT_FALSE(g.target);
}

// Component settings in a --settings file: a key the defaults lack and a value of the wrong kind are refused.
TEST(SettingsBindingsTest, UnknownKeysAndWrongKindsInAFileAreRefused) {
  // These are refused by Override, before any bindings are involved, and the kind of the shipped
  // default decides. An enum whose default is a number cannot be given by name, and one whose
  // default is a name cannot be given by number, although the bindings themselves understand both
  // forms.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"KelvanePlugin.tapselUse": true})", "unknown setting \"KelvanePlugin.tapselUse\""},
      {R"({"KelvanePlugin.tapsellUse": 1})", "\"KelvanePlugin.tapsellUse\" must be true or false, not a whole number"},
      {R"({"KelvanePlugin.deemaBannerPosition": "Top"})", "must be a whole number, not text"},
      {R"({"CrossAds.Market": 2})", "\"CrossAds.Market\" must be text, not a whole number"},
      {R"({"GameManager.instantEpisodeIdA": 1.5})", "must be a whole number, not a number"},
  };
  TempFolder folder;
  for (const auto& [text, fragment] : cases) {
    Settings s;
    ASSERT_TRUE(s.LoadDefaults(std::filesystem::path(STORYBOOK_SOURCE_DIR) / "assets" / "settings").ok());
    const auto file = folder.path() / "bad.json";
    std::ofstream(file) << text;
    const std::string e = s.Override(file).error();
    EXPECT_NE(e.find(fragment), std::string::npos) << text << ": " << e;
  }
}

}  // namespace
