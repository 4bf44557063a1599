/*
 * These tests register small scenes as build functions and check how loading, unloading and
 * shutdown replace them. A load request is only queued; the next Step carries it out, tearing down
 * the old scene and building the new one. Components append their callbacks to one shared list of
 * strings, so a test can compare the exact order of events. The fixture records each change of
 * active scene in the same way, as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::HarnessOptions;

namespace {

// Shared by all the tests here, so each run clears it first; several tests clear it again after
// their preparation to compare only what follows.
std::vector<std::string> g_events;

// Awake writes the value down, which shows whether the field was already set when Awake ran.
class Marker : public Component {
 public:
  int value = 0;

 protected:
  void Awake() override { g_events.push_back("Awake " + gameObject()->name() + " v" + std::to_string(value)); }
  void Start() override { g_events.push_back("Start " + gameObject()->name()); }
  void OnDestroy() override { g_events.push_back("OnDestroy " + gameObject()->name()); }
};

void BuildWith(const char* name, int value) {
  // The callback sets the field before Awake is called, so BuildWith("splash", 1) logs "Awake
  // splash v1" and not v0.
  GameObject::Create(name)->AddComponent<Marker>([&](Marker& m) { m.value = value; });
}

// Leaves something behind when it goes, as a "spawn on destroy" behaviour would.
class LeavesDebris : public Component {
 public:
  // Refs and not plain pointers, because the tests must ask whether these objects still exist
  // after the scene has gone.
  static inline std::vector<Ref<GameObject>> debris;

 protected:
  void OnDisable() override { debris.emplace_back(GameObject::Create("debris from disable")); }
  void OnDestroy() override {
    GameObject* go = GameObject::Create("debris from destroy");
    // The Marker makes this late object log its own Awake and OnDestroy, so its end can be seen in
    // the event list.
    go->AddComponent<Marker>();
    debris.emplace_back(go);
  }
};

class Scenes : public EngineTest {
 protected:
  void SetUp() override {
    g_events.clear();
    HarnessOptions o;
    // The position in this list is the build index: Splash is 0, Home is 1 and "00" is 2.
    o.buildList = {{"Splash", [] { BuildWith("splash", 1); }},
                   {"Home", [] { BuildWith("home", 2); }},
                   {"00", [] { BuildWith("page", 3); }}};
    Restart(std::move(o));
    SceneManager::activeSceneChanged().Add([this](const Scene& prev, const Scene& next) {
      // Written as previous->next#index, so going from Splash to Home gives "Splash->Home#1". With
      // no scene active, the name is empty.
      changes.push_back(prev.name + "->" + next.name + "#" + std::to_string(next.buildIndex));
    });
  }
  std::vector<std::string> changes;
};

TEST_F(Scenes, LoadTakesEffectAtTheNextFrameWithFieldsSetBeforeAwake) {
  SceneManager::LoadScene(0);
  // LoadScene has returned, but nothing is built until the next Step.
  EXPECT_EQ(GameObject::Find("splash"), nullptr);
  Step();
  EXPECT_NE(GameObject::Find("splash"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
  EXPECT_EQ(g_events, (std::vector<std::string>{"Awake splash v1", "Start splash"}));
}

TEST_F(Scenes, ReplacingDestroysTheOldSceneAndSurvivorsKeepTheirState) {
  SceneManager::LoadScene(0);
  Step();
  GameObject* keeper = GameObject::Create("keeper");
  keeper->transform().SetPosition({5, 0, 0});
  // Without this call the keeper would belong to Splash and be destroyed with it when Home loads.
  DontDestroyOnLoad(keeper);
  SceneManager::LoadScene("Home");
  Step();
  EXPECT_EQ(GameObject::Find("splash"), nullptr);
  // The same pointer must come back, which shows that the object was kept and not rebuilt.
  ASSERT_EQ(GameObject::Find("keeper"), keeper);
  EXPECT_FLOAT_EQ(keeper->transform().position().x, 5);
  EXPECT_EQ(keeper->scene().name, "DontDestroyOnLoad");
  EXPECT_EQ(changes, (std::vector<std::string>{"->Splash#0", "Splash->Home#1"}));
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "OnDestroy splash"), g_events.end());
}

TEST_F(Scenes, ABuildThatDeactivatesASurvivorDisablesItAtOnceWhileItsOwnObjectsWait) {
  class Watch : public Component {
   protected:
    void OnEnable() override { g_events.push_back("OnEnable " + gameObject()->name()); }
    void OnDisable() override { g_events.push_back("OnDisable " + gameObject()->name()); }
  };
  HarnessOptions o;
  // Boot builds nothing and only moves Hides to build index 1.
  o.buildList = {{"Boot", [] {}},
                 {"Hides", [] {
                    GameObject::Find("keeper")->SetActive(false);
                    GameObject* own = GameObject::Create("own");
                    own->AddComponent<Watch>();
                    g_events.push_back("built");
                  }}};
  Restart(std::move(o));
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  keeper->AddComponent<Watch>();
  // Drops the OnEnable that the keeper logged when Watch was added, leaving only events from the
  // load.
  g_events.clear();
  SceneManager::LoadScene(1);
  Step();
  // The keeper is already live, so SetActive(false) calls OnDisable in the middle of the build.
  // The new object's OnEnable comes after "built", once the build function has returned.
  EXPECT_EQ(g_events, (std::vector<std::string>{"OnDisable keeper", "built", "OnEnable own"}));
}

TEST_F(Scenes, BackgroundLoadCompletesOneFrameLater) {
  SceneManager::LoadScene(0);
  Step();
  AsyncOperation op = SceneManager::LoadSceneAsync(1);
  Step();
  // After one frame the old scene is still the active one; the swap comes in the second Step.
  EXPECT_FALSE(op.isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  Step();
  EXPECT_TRUE(op.isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(Scenes, ReloadingTheActiveSceneRebuildsItFresh) {
  SceneManager::LoadScene(2);
  Step();
  // Old and new page share a name, so only a Ref to the first one can show that it was destroyed
  // and not reused.
  Ref<GameObject> first(GameObject::Find("page"));
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
  Step();
  EXPECT_FALSE(first);
  EXPECT_NE(GameObject::Find("page"), nullptr);
  EXPECT_EQ(changes.back(), "00->00#2");
}

TEST_F(Scenes, UnknownScenesAreLoggedAndIgnored) {
  LogCapture log;
  SceneManager::LoadScene(0);
  Step();
  // Neither request matches the build list, so each logs an error naming what was asked for, and
  // Splash stays active.
  SceneManager::LoadScene(7);
  SceneManager::LoadScene("Nowhere");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 7"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Nowhere'"));
}

TEST_F(Scenes, UnloadThenLoadInTheSameFrameHappenInOrder) {
  SceneManager::LoadScene(1);
  Step();
  SceneManager::UnloadSceneAsync("Home");
  SceneManager::LoadScene("Home");
  Step();
  // The unload is announced as a change to a scene with no name and index -1, and only then does
  // the load bring Home back.
  EXPECT_EQ(changes, (std::vector<std::string>{"->Home#1", "Home->#-1", "->Home#1"}));
}

TEST_F(Scenes, OwnedSubscriptionsEndWithTheirOwnerOthersStay) {
  SceneManager::LoadScene(0);
  Step();
  int owned = 0, free = 0;
  auto* marker = GameObject::Find("splash")->GetComponent<Marker>();
  // Tied to the marker in Splash, while the next subscription has no owner. The two loads that
  // follow give two changes, and only the second handler sees them.
  SceneManager::activeSceneChanged().Add(*marker, [&](const Scene&, const Scene&) { ++owned; });
  SceneManager::activeSceneChanged().Add([&](const Scene&, const Scene&) { ++free; });
  SceneManager::LoadScene(1);
  Step();
  SceneManager::LoadScene(2);
  Step();
  EXPECT_EQ(owned, 0);  // its owner was destroyed with the old scene before the change was announced
  EXPECT_EQ(free, 2);
}

TEST_F(Scenes, ObjectsCreatedWhileASceneIsTornDownGoWithIt) {
  // Left alive, they would point at the scene that was freed.
  for (const bool unload : {false, true}) {
    SCOPED_TRACE(unload ? "unload" : "load");
    SceneManager::LoadScene(1);
    Step();
    GameObject::Create("leaver")->AddComponent<LeavesDebris>();
    // Cleared just before the teardown, so that the count of two comes from this pass alone.
    LeavesDebris::debris.clear();
    g_events.clear();
    if (unload) SceneManager::UnloadSceneAsync("Home");
    else SceneManager::LoadScene(0);
    Step();
    // One object from OnDisable and one from OnDestroy. ASSERT is used because an empty list would
    // make the loop below pass without checking anything.
    ASSERT_EQ(LeavesDebris::debris.size(), 2u);
    for (const auto& ref : LeavesDebris::debris) EXPECT_FALSE(ref) << "debris outlived its scene";
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "OnDestroy debris from destroy"), g_events.end());
  }
}

TEST_F(Scenes, ShutdownAlsoEndsWhatTheSurvivorsLeaveBehind) {
  GameObject* keeper = GameObject::Create("keeper");
  keeper->AddComponent<LeavesDebris>();
  DontDestroyOnLoad(keeper);
  LeavesDebris::debris.clear();
  g_events.clear();
  // Called here and not left to the fixture, so that the results can be checked afterwards.
  harness().Shutdown();
  EXPECT_EQ(LeavesDebris::debris.size(), 2u);
  // The debris awakes with v0 because no callback set its value, and no Start follows since no
  // frame runs. The debris from OnDisable has no Marker and so logs nothing.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Awake debris from destroy v0", "OnDestroy debris from destroy"}));
}

}  // namespace
