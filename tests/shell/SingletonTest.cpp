/*
 * Covers the ways Singleton finds, makes or refuses its one instance. Instance() uses an object
 * already in the scene, creates a surviving one when there is none, and returns null for the rest
 * of the run once an instance has been destroyed. Scenes with zero, one and two Jukebox objects
 * set up these cases, and the captured log shows which path was taken.
 */
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/FindObjects.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "shell/Singleton.h"
#include "tests/support/EngineTest.h"

namespace audio_test {
using shell::Singleton;
// Passes itself as the template argument, so Instance() returns a Jukebox. It sits in a namespace,
// yet the expected names and messages below say plain "Jukebox", so the namespace must not show up
// in them.
class Jukebox : public Singleton<Jukebox> {
 public:
  // Gives the instance some state, to show that it is the same object after a scene change.
  int plays = 0;
};
}  // namespace audio_test

namespace {

using audio_test::Jukebox;
using engine::GameObject;
using engine::SceneManager;
using testing_support::HarnessOptions;

class SingletonTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    HarnessOptions o;
    o.buildList = {
        {"Empty", [] {}},
        {"One", [] { GameObject::Create("Music")->AddComponent<Jukebox>(); }},
        {"Two",
         [] {
           GameObject::Create("MusicA")->AddComponent<Jukebox>();
           GameObject::Create("MusicB")->AddComponent<Jukebox>();
         }},
    };
    // Also starts a new run, in which a refusal left by an earlier test no longer holds.
    Restart(std::move(o));
  }
  void Open(const char* scene) {
    SceneManager::LoadScene(scene);
    Step();
  }
};

TEST_F(SingletonTest, CreatesASurvivingInstanceWhenNoneIsLoaded) {
  Open("Empty");
  engine::LogCapture log;
  Jukebox* first = Jukebox::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "(singleton) Jukebox");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "[Singleton] An instance of Jukebox is needed in the scene, so '(singleton) Jukebox' was "
                           "created with DontDestroyOnLoad."));
  // Emptied so that any line found after the second read must come from that read.
  log.Clear();
  EXPECT_EQ(Jukebox::Instance(), first);
  EXPECT_TRUE(log.entries().empty()) << "a second read looked again";

  first->plays = 3;
  // Loading a scene replaces the current one, and the created instance must come through it.
  Open("Empty");
  EXPECT_EQ(Jukebox::Instance(), first);
  EXPECT_EQ(first->plays, 3);
  EXPECT_EQ(engine::FindObjectsOfType<Jukebox>().size(), 1u);
}

TEST_F(SingletonTest, TakesTheOneInTheSceneWithoutKeepingIt) {
  Open("One");
  engine::LogCapture log;
  Jukebox* found = Jukebox::Instance();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject()->name(), "Music");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Singleton] Using instance already created: Music"));
  EXPECT_EQ(GameObject::Find("(singleton) Jukebox"), nullptr);
  // Still in its own scene: finding an instance does not move it among the surviving objects.
  EXPECT_EQ(found->gameObject()->scene().name, "One");
}

TEST_F(SingletonTest, TwoInTheSceneLogTheErrorAndCreateNothing) {
  Open("Two");
  engine::LogCapture log;
  Jukebox* got = Jukebox::Instance();
  ASSERT_NE(got, nullptr);
  const std::string name = got->gameObject()->name();
  // Either one will do, as the test does not rely on the order of the search; a second read must
  // still return the same one.
  EXPECT_TRUE(name == "MusicA" || name == "MusicB") << name;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                           "Reopening the scene might fix it."));
  EXPECT_EQ(GameObject::Find("(singleton) Jukebox"), nullptr);
  EXPECT_EQ(engine::FindObjectsOfType<Jukebox>().size(), 2u);
  EXPECT_EQ(Jukebox::Instance(), got);
}

TEST_F(SingletonTest, RefusesForTheRestOfTheRunOnceOneWasDestroyed) {
  Open("Empty");
  Jukebox* made = Jukebox::Instance();
  ASSERT_NE(made, nullptr);
  engine::DestroyImmediate(made->gameObject());
  // The refusal has to win even though a usable Jukebox is now loaded.
  Open("One");  // a scene that carries a Jukebox of its own
  engine::LogCapture log;
  EXPECT_EQ(Jukebox::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "[Singleton] Instance 'Jukebox' already destroyed on application quit. Won't create again - "
                           "returning null."));
  EXPECT_EQ(GameObject::Find("(singleton) Jukebox"), nullptr);

  // A found one that goes with its scene counts as destroyed too.
  Restart({.buildList = {{"One", [] { GameObject::Create("Music")->AddComponent<Jukebox>(); }}, {"Empty", [] {}}}});
  Open("One");
  ASSERT_NE(Jukebox::Instance(), nullptr) << "the refusal leaked into a new run";
  Open("Empty");
  EXPECT_EQ(Jukebox::Instance(), nullptr);
}

TEST_F(SingletonTest, TwoThreadsAskingAtOnceGetTheSameObject) {
  Open("Empty");
  engine::LogCapture log;
  // Each thread writes its own slot, and both are joined at the end of the block, so reading them
  // needs no lock.
  Jukebox* seen[2] = {nullptr, nullptr};
  {
    std::jthread a([&] { seen[0] = Jukebox::Instance(); });
    std::jthread b([&] { seen[1] = Jukebox::Instance(); });
  }
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(engine::FindObjectsOfType<Jukebox>().size(), 1u);
  // Equal pointers could hide a second object, so the count above and this single log line confirm
  // one creation.
  EXPECT_EQ(log.Count("was created with DontDestroyOnLoad"), 1);
}

}  // namespace
