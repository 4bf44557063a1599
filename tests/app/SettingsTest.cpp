#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/Settings.h"
#include "app/SettingsBindings.h"
#include "backend/ServerConnectionController.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace storybook;
using testing_support::TempFolder;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto p = folder_.path() / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
  }
  // Defaults in defaults/*.json.
  Settings Defaults() {
    Write("defaults/b.json", R"({"hosts.toons": "http://127.0.0.1:1", "route": "${hosts.toons}/list", "count": 3,
                                 "rate": 0.5, "on": false})");
    Write("defaults/a.json", R"({"hosts.messages": "http://127.0.0.1:2"})");
    Settings s;
    const std::string e = s.LoadDefaults(folder_.path() / "defaults");
    EXPECT_EQ(e, "");
    return s;
  }
  TempFolder folder_;
};

TEST_F(SettingsTest, OverridesReplaceKeyByKeyAndReferencesFollowThem) {
  Settings s = Defaults();
  EXPECT_EQ(s.Override(Write("o.json", R"({"count": 9, "rate": 2, "hosts.toons": "http://10.0.0.1:5"})")), "");
  EXPECT_EQ(s.Resolve(), "");
  EXPECT_EQ(s.Int("count"), 9);
  EXPECT_EQ(s.Number("rate"), 2.0);  // a whole number serves where the default is decimal
  EXPECT_FALSE(s.Bool("on", true));
  EXPECT_EQ(s.Text("route"), "http://10.0.0.1:5/list");
  EXPECT_EQ(s.Text("hosts.messages"), "http://127.0.0.1:2");
}

TEST_F(SettingsTest, TheRolesFileSetsTheHostsAndSkipsUnknownRoles) {
  Settings s = Defaults();
  EXPECT_EQ(s.ApplyHosts(Write("roles.json", R"({"toons": "http://127.0.0.1:9001/", "weather": "http://127.0.0.1:9"})")), "");
  EXPECT_EQ(s.Resolve(), "");
  EXPECT_EQ(s.Text("hosts.toons"), "http://127.0.0.1:9001");
  EXPECT_EQ(s.Text("route"), "http://127.0.0.1:9001/list");
  EXPECT_EQ(s.Find("hosts.weather"), nullptr);
}

TEST_F(SettingsTest, BadFilesAreRefusedWithFileAndKey) {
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
    Settings s = Defaults();
    const std::string e = s.Override(Write("bad.json", text));
    EXPECT_NE(e.find("bad.json"), std::string::npos) << text << ": " << e;
    EXPECT_NE(e.find(fragment), std::string::npos) << text << ": " << e;
    EXPECT_EQ(s.Int("count"), 3) << "a refused file changes nothing";
  }
  const std::vector<std::pair<std::string, std::string>> roles = {
      {R"({"toons": "ftp://127.0.0.1:1"})", "needs an http or https base address"},
      {R"({"toons": "http://"})", "needs an http or https base address"},
      {R"({"toons": "http://127.0.0.1:1/a b"})", "needs an http or https base address"},
      {R"({"toons": 8080})", "needs an http or https base address"},
  };
  for (const auto& [text, fragment] : roles) {
    Settings s = Defaults();
    const std::string e = s.ApplyHosts(Write("roles.json", text));
    EXPECT_NE(e.find(fragment), std::string::npos) << text << ": " << e;
    EXPECT_EQ(s.Text("hosts.toons"), "http://127.0.0.1:1");
  }
}

TEST_F(SettingsTest, AFileBeyondTheSizeLimitIsRefused) {
  Settings s = Defaults();
  const std::string e = s.Override(Write("big.json", "{\"count\": 1" + std::string(Settings::kMaxFileBytes, ' ') + "}"));
  EXPECT_NE(e.find("larger than the limit"), std::string::npos) << e;
}

TEST_F(SettingsTest, ReferencesToUnknownKeysAndCyclesAreRefused) {
  Write("defaults/x.json", R"({"a": "${b}", "b": "${a}"})");
  Settings cycle;
  ASSERT_EQ(cycle.LoadDefaults(folder_.path() / "defaults"), "");
  EXPECT_NE(cycle.Resolve().find("nest too deep"), std::string::npos);

  Settings unknown = Defaults();
  unknown.Set("route", "${hosts.nowhere}/x");
  EXPECT_NE(unknown.Resolve().find("unknown setting \"hosts.nowhere\""), std::string::npos);
}

TEST_F(SettingsTest, AKeyDefinedInTwoDefaultsFilesIsRefused) {
  Write("defaults/c.json", R"({"count": 4})");
  Write("defaults/b.json", R"({"count": 3})");
  Settings s;
  EXPECT_NE(s.LoadDefaults(folder_.path() / "defaults").find("defined twice"), std::string::npos);
}

// The shipped defaults load, resolve, and give every bound component field a value.
TEST(ShippedSettings, LoadAndCoverEveryBinding) {
  Settings s;
  ASSERT_EQ(s.LoadDefaults(std::filesystem::path(STORYBOOK_SOURCE_DIR) / "assets" / "settings"), "");
  ASSERT_EQ(s.Resolve(), "");
  EXPECT_TRUE(SettingsBindings::Standard().MissingKeys(s).empty());
  for (const auto& [key, v] : s.values()) {
    if (v.is_string()) {
      EXPECT_EQ(std::string(v.as_string()).find("${"), std::string::npos) << key;
    }
  }
  EXPECT_EQ(s.Text("ServerConnectionController.legacyHost"), s.Text("hosts.legacy"));
}

TEST(ShippedSettings, EveryKeyIsDocumented) {
  Settings s;
  ASSERT_EQ(s.LoadDefaults(std::filesystem::path(STORYBOOK_SOURCE_DIR) / "assets" / "settings"), "");
  std::ifstream in(std::filesystem::path(STORYBOOK_SOURCE_DIR) / "app" / "README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const auto& [key, v] : s.values())
    EXPECT_NE(readme.find("| `" + std::string(key) + "` |"), std::string::npos) << key << " is not in app/README.md";
}

// Settings reach the components of a scene before its Awake and win over the scene's own values.
TEST(SettingsBindingsTest, ABuiltSceneGetsItsSettingsBeforeAwake) {
  Settings s;
  s.Set("ServerConnectionController.legacyHost", "http://127.0.0.1:7");
  const SettingsBindings bindings = SettingsBindings::Standard();
  std::string seenInAwake;
  struct Probe : engine::Component {
    std::string* seen = nullptr;
    void Awake() override {
      if (auto* c = gameObject()->GetComponent<velmora::ServerConnectionController>()) *seen = c->legacyHost;
    }
  };
  testing_support::HarnessOptions options;
  options.buildList = bindings.Wrap({{"Menu", [&seenInAwake] {
                                        engine::GameObject* go = engine::GameObject::Create("Backend");
                                        go->AddComponent<velmora::ServerConnectionController>(
                                            [](velmora::ServerConnectionController& c) { c.legacyHost = "from scene"; });
                                        go->AddComponent<Probe>([&seenInAwake](Probe& p) { p.seen = &seenInAwake; });
                                      }}},
                                    s);
  testing_support::EngineHarness h(std::move(options));
  engine::SceneManager::LoadScene(0);
  h.Step();
  auto* controller = engine::GameObject::Find("Backend")->GetComponent<velmora::ServerConnectionController>();
  EXPECT_EQ(controller->legacyHost, "http://127.0.0.1:7");
  EXPECT_EQ(seenInAwake, "http://127.0.0.1:7");
  EXPECT_EQ(controller->adsHost, velmora::backend_defaults::kAdsHost) << "fields without a setting keep their value";
}

}  // namespace
