/*
 * Checks the life of objects and components: which hooks run, in what order, when destruction
 * takes effect, and what searches find. Events components write "object.hook" entries to a shared
 * log that the tests compare as a whole, so a missing or repeated hook fails them. Handles of type
 * Ref observe destruction without touching a pointer that may no longer be valid. The last tests
 * cover parenting and hooks that throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/FindObjects.h"
#include "engine/object/Ref.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class Events : public Component {
 public:
  // Null until an initializer sets it, and Add then skips the entry.
  std::vector<std::string>* log = nullptr;
  bool destroySelfInAwake = false;

 protected:
  void Awake() override {
    Add("Awake");
    // Destroys the owner while its own hook is still running, the hardest moment for the engine to
    // stop the remaining hooks.
    if (destroySelfInAwake) DestroyImmediate(gameObject());
  }
  void OnEnable() override { Add("OnEnable"); }
  void OnDisable() override { Add("OnDisable"); }
  void Start() override { Add("Start"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* what) {
    if (log) log->push_back(gameObject()->name() + "." + what);
  }
};

// Outlives every engine, since hooks write to it during shutdown.
std::vector<std::string> g_log;

class Lifecycle : public EngineTest {
 protected:
  void SetUp() override { g_log.clear(); }
  std::vector<std::string>& log = g_log;
  Events* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform().SetParent(&parent->transform());
    // The initializer runs before Awake; setting the log after AddComponent returned would lose
    // the Awake and OnEnable entries.
    return go->AddComponent<Events>([&](Events& e) { e.log = &log; });
  }
};

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationAndStartsOnce) {
  GameObject* go = GameObject::Create("a");
  // Must come before AddComponent, which would otherwise wake the component at once.
  go->SetActive(false);
  go->AddComponent<Events>([&](Events& e) { e.log = &log; });
  StepFrames(1);
  EXPECT_TRUE(log.empty());
  go->SetActive(true);
  StepFrames(1);
  go->SetActive(false);
  go->SetActive(true);
  StepFrames(1);
  // The second activation repeats OnEnable only. Awake and Start each happen once in the life of a
  // component.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButWaitsForStartUntilEnabled) {
  GameObject* go = GameObject::Create("a");
  auto* e = go->AddComponent<Events>([&](Events& c) {
    c.log = &log;
    // Awake depends on the object being active, while OnEnable and Start also need the component
    // to be enabled.
    c.SetEnabled(false);
  });
  StepFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));
  e->SetEnabled(true);
  StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndActiveInHierarchy) {
  Events* parent = Make("p");
  Events* child = Make("c", parent->gameObject());
  // Drops the entries from creation, so that only those of the deactivation are compared.
  log.clear();
  parent->gameObject()->SetActive(false);
  // The child's own flag is untouched, so it would become active again together with its parent.
  // Only the combined state changes.
  EXPECT_TRUE(child->gameObject()->activeSelf());
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  EXPECT_FALSE(child->isActiveAndEnabled());
  EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameDestroyImmediateDoesNot) {
  Events* a = Make("a");
  Events* b = Make("b");
  Ref<Events> refA(a), refB(b);
  log.clear();
  Destroy(a->gameObject());
  // Destroy only marks the object, so the handle stays valid until the frame ends. That is also
  // why the log below has no entries for it yet.
  EXPECT_TRUE(refA);
  DestroyImmediate(b->gameObject());
  // DestroyImmediate has already run both hooks and cleared the handle by the time it returns.
  EXPECT_FALSE(refB);
  EXPECT_EQ(log, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
  StepFrames(1);
  EXPECT_FALSE(refA);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
  Events* parent = Make("p");
  // Refers to the child, although only the parent is destroyed; the handle must empty all the
  // same.
  Ref<Events> child(Make("c", parent->gameObject()));
  DestroyImmediate(parent->gameObject());
  EXPECT_FALSE(child);
}

TEST_F(Lifecycle, ObjectDestroyingItselfInAwakeGetsNoFurtherHooks) {
  GameObject* go = GameObject::Create("dup");
  Ref<GameObject> ref(go);
  go->AddComponent<Events>([&](Events& e) {
    e.log = &log;
    e.destroySelfInAwake = true;
  });
  StepFrames(2);
  EXPECT_FALSE(ref);
  // OnEnable never ran, so there is no OnDisable to balance it, and the two frames add no Start.
  EXPECT_EQ(log, (std::vector<std::string>{"dup.Awake", "dup.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingOnlyAComponentKeepsTheObject) {
  Events* e = Make("a");
  Ref<Events> ref(e);
  // Given a component, Destroy removes that component alone; given an object, as in the tests
  // above, it takes everything with it.
  Destroy(e);
  StepFrames(1);
  EXPECT_FALSE(ref);
  ASSERT_NE(GameObject::Find("a"), nullptr);
  EXPECT_EQ(GameObject::Find("a")->GetComponent<Events>(), nullptr);
}

TEST_F(Lifecycle, FindByNameAndPathSeesOnlyActiveObjects) {
  GameObject* canvas = GameObject::Create("MenuCanvas");
  GameObject* loading = GameObject::Create("LoadingUI");
  loading->transform().SetParent(&canvas->transform());
  EXPECT_EQ(GameObject::Find("MenuCanvas/LoadingUI"), loading);
  // A bare name matches at any depth, not just among root objects.
  EXPECT_EQ(GameObject::Find("LoadingUI"), loading);
  EXPECT_EQ(canvas->transform().Find("LoadingUI"), &loading->transform());
  loading->SetActive(false);
  EXPECT_EQ(GameObject::Find("LoadingUI"), nullptr);
  EXPECT_EQ(canvas->transform().Find("LoadingUI"), &loading->transform());  // a transform path finds inactive ones
  // Every step of a path must match, so a wrong parent name fails even though the last name
  // exists.
  EXPECT_EQ(canvas->transform().Find("Nope/LoadingUI"), nullptr);
}

TEST_F(Lifecycle, FindObjectsOfTypeSkipsInactiveAndDestroyedUnlessAsked) {
  Events* a = Make("a");
  Events* b = Make("b");
  Events* c = Make("c");
  b->gameObject()->SetActive(false);
  // Removes only the component. Its object stays, yet a search by type no longer finds it, even
  // when inactive ones are included.
  DestroyImmediate(c);
  EXPECT_EQ(FindObjectsOfType<Events>(), (std::vector<Events*>{a}));
  EXPECT_EQ(FindObjectsOfType<Events>(true), (std::vector<Events*>{a, b}));
  EXPECT_EQ(FindObjectOfType<Events>(), a);
  DestroyImmediate(a->gameObject());
  EXPECT_EQ(FindObjectOfType<Events>(), nullptr);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPositionAndRefusesCycles) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->transform().SetPosition({1, 2, 3});
  b->transform().SetPosition({10, 0, 0});
  b->transform().SetLocalScale({2, 2, 2});
  a->transform().SetParent(&b->transform());
  EXPECT_NEAR(a->transform().position().x, 1, 1e-5);
  // The world position is kept by recomputing the local one: (1 - 10) / 2 = -4.5, with 10 the
  // parent's position and 2 its scale.
  EXPECT_NEAR(a->transform().localPosition().x, -4.5, 1e-5);
  LogCapture capture;
  // The object named "a" is already below "b", so this would close a loop. The call is refused
  // with a logged error and "b" stays a root.
  b->transform().SetParent(&a->transform());
  EXPECT_EQ(b->transform().parent(), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "child of itself"));
}

TEST_F(Lifecycle, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  class Thrower : public Component {
   protected:
    // Nothing in the test catches this, so an exception that escaped StepFrames would fail it.
    void Update() override { throw std::runtime_error("bad update"); }
  };
  GameObject::Create("t")->AddComponent<Thrower>();
  Events* after = Make("after");
  (void)after;
  LogCapture capture;
  StepFrames(1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad update"));
  EXPECT_NE(std::find(log.begin(), log.end(), "after.Start"), log.end());
}

}  // namespace
