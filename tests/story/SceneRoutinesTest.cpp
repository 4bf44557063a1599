/*
 * Exercises the GameManager routines that animate props on the story pages. The fixture builds a
 * camera and a GameManager, then makes props whose animationEvent is counted by name; tappable
 * props also get a collider and call one routine when tapped. Tests start a routine directly or
 * through simulated input, advance time, and check position, rotation, scale, active children,
 * collider state and event counts. Times are mostly checked just before and just after the
 * expected moment, to leave room for whole frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RandomSource.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "story/GameManager.h"
#include "story/ObjectBehaviourScript.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// The signed z angle in (-180, 180].
float SignedZ(const Transform& t) {
  // A turn of -2 degrees is reported as 358, which becomes -2 again here; exactly 180 stays 180.
  const float z = t.localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) { return Vector3::Distance(a, b) <= tolerance; }

class SceneRoutines : public EngineTest {
 protected:
  GameManager* gm = nullptr;
  Camera* camera = nullptr;
  std::map<std::string, int> fired;  // animationEvent count per prop name

  void SetUp() override {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // Stands back from the z = 0 plane that holds the props, so ScreenAt can turn their world
    // positions into pointer positions.
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    StepFrames(1);
  }

  // A root prop with `children` inactive children, counting its animationEvent.
  GameObject* Prop(const std::string& name, Vector3 at, int children = 0) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    for (int i = 0; i < children; ++i) {
      GameObject* c = GameObject::Create(name + "-child" + std::to_string(i));
      c->transform().SetParent(&o->transform(), false);
      // Starts inactive, so a routine that switches a child on leaves a visible trace. Tests that
      // need active children switch them on themselves.
      c->SetActive(false);
    }
    // The name is captured by value because the parameter is a reference that may be gone by the
    // time the event fires.
    o->AddComponent<ObjectBehaviourScript>()->animationEvent.AddListener([this, name] { ++fired[name]; });
    return o;
  }
  // A prop that calls `routine` of the page controller when tapped.
  GameObject* TappableProp(const std::string& name, Vector3 at, int children, void (GameManager::*routine)(Transform*),
                           bool onPress = false) {
    GameObject* o = Prop(name, at, children);
    // Taps reach the prop through this collider; a routine that disables it also stops further
    // taps.
    o->AddComponent<BoxCollider2D>();
    auto* prop = o->GetComponent<ObjectBehaviourScript>();
    prop->isButton = true;
    // When true, the event comes on the press and not on the release, which a drag needs in order
    // to begin while the pointer is down.
    prop->onPressedActive = onPress;
    // Copied into locals so that the listener holds the page and the transform themselves and does
    // not depend on the fixture's gm field.
    GameManager* page = gm;
    Transform* t = &o->transform();
    prop->myOwnEvent.AddListener([page, t, routine] { (page->*routine)(t); });
    return o;
  }
  // Lists the children's own flags in child order, regardless of whether the parent is active.
  static std::vector<bool> ActiveChildren(GameObject* o) {
    std::vector<bool> out;
    for (Transform* c : o->transform().children()) out.push_back(c->gameObject()->activeSelf());
    return out;
  }
  Vector2 ScreenAt(Vector3 world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

// --- Generic tweens --------------------------------------------------------------------------------------

TEST_F(SceneRoutines, RotateTurnsTheShortWayAndEndsUpright) {
  GameObject* o = Prop("star", {0, 0, 0});
  o->transform().SetRotation(Quaternion::Euler(0, 0, 30));
  gm->Rotate(&o->transform());
  float largest = 0;
  int frames = 0;
  // Gives up after 60 frames. The frame that finds the prop upright is not counted and its angle
  // is not measured, so the final jump from about 30 degrees to 0 does not enter largest.
  while (o->transform().rotation() != Quaternion::identity() && frames++ < 60) {
    largest = std::max(largest, std::fabs(SignedZ(o->transform()) - 30));
    Step();
  }
  // From 30 degrees, a turn of -358 ends at -328, which is the same pose as 32, hence 2 degrees
  // away.
  EXPECT_LE(largest, 2.001f);  // -358 degrees shows as a 2 degree nudge
  EXPECT_GT(largest, 1.9f);
  EXPECT_GE(frames, 30);  // half a second
  EXPECT_LE(frames, 32);
  EXPECT_EQ(o->transform().rotation(), Quaternion::identity());
}

struct ScaleCase {
  const char* name;
  void (*op)(GameManager&, Transform*);
  Vector3 from;
  Vector3 to;
};

class GenericScales : public SceneRoutines, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(GenericScales, RunFromTheirOwnStartWhateverTheScaleWas) {
  const ScaleCase c = GetParam();
  GameObject* o = Prop("p", {0, 0, 0});
  // A scale that is neither the start nor the end of any case, so the jump to the routine's own
  // start can be seen.
  o->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  c.op(*gm, &o->transform());
  // No frame has passed since the call, so the routine must set its first value before it returns.
  EXPECT_TRUE(Near(o->transform().localScale(), c.from, 0.01f));
  RunFor(0.25);
  // Half way through the half second the scale should be near the midpoint; the wide tolerance
  // leaves room for frame rounding.
  EXPECT_TRUE(Near(o->transform().localScale(), (c.from + c.to) * 0.5f, 0.1f));
  RunFor(0.3);
  EXPECT_EQ(o->transform().localScale(), c.to);
}

// These wrappers give the six member functions one plain function pointer type that fits in
// ScaleCase::op.
void ZeroToOne(GameManager& g, Transform* tr) { g.ScaleZeroToOne(tr); }
void OneToZero(GameManager& g, Transform* tr) { g.ScaleOneToZero(tr); }
void ZeroToOneX(GameManager& g, Transform* tr) { g.ScaleZeroToOneX(tr); }
void OneToZeroX(GameManager& g, Transform* tr) { g.ScaleOneToZeroX(tr); }
void ZeroToOneY(GameManager& g, Transform* tr) { g.ScaleZeroToOneY(tr); }
void OneToZeroY(GameManager& g, Transform* tr) { g.ScaleOneToZeroY(tr); }

const ScaleCase kScaleCases[] = {
    {"ZeroToOne", ZeroToOne, {0, 0, 0}, {1, 1, 1}},   {"OneToZero", OneToZero, {1, 1, 1}, {0, 0, 0}},
    {"ZeroToOneX", ZeroToOneX, {0, 1, 1}, {1, 1, 1}}, {"OneToZeroX", OneToZeroX, {1, 1, 1}, {0, 1, 1}},
    {"ZeroToOneY", ZeroToOneY, {1, 0, 1}, {1, 1, 1}}, {"OneToZeroY", OneToZeroY, {1, 1, 1}, {1, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(All, GenericScales, ::testing::ValuesIn(kScaleCases),
                         [](const auto& p) { return std::string(p.param.name); });

// activeAfter needs one entry per child, in child order.
struct ChildCase {
  int children;
  std::vector<bool> activeAfter;
};

class TranslationChildren : public SceneRoutines, public ::testing::WithParamInterface<ChildCase> {};

// With four or more children, the first and the fourth are switched on. With one or two there is
// no fourth child, and the routine must cope with that.
TEST_P(TranslationChildren, ShowChildZeroAndChildThreeAfterArrival) {
  const ChildCase c = GetParam();
  GameObject* o = Prop("p", {0, 0, 0}, c.children);
  gm->StartRoutine(gm->TranslationToPos(&o->transform(), {0, 0, 0}, {2, 1, 0}, 0.2f, false, true));
  ASSERT_TRUE(RunUntil([&] { return o->transform().localPosition() == Vector3{2, 1, 0}; }, 1.0));
  // On the arrival frame all the children are still off; they appear within the two frames that
  // follow.
  EXPECT_EQ(ActiveChildren(o), std::vector<bool>(static_cast<size_t>(c.children), false));
  StepFrames(2);
  EXPECT_EQ(ActiveChildren(o), c.activeAfter);
  EXPECT_EQ(o->transform().localPosition(), (Vector3{2, 1, 0}));  // no jump back without backTobase
}

INSTANTIATE_TEST_SUITE_P(Counts, TranslationChildren,
                         ::testing::Values(ChildCase{0, {}}, ChildCase{1, {true}}, ChildCase{2, {true, false}},
                                           ChildCase{4, {true, false, false, true}},
                                           ChildCase{5, {true, false, false, true, false}}),
                         [](const auto& p) { return std::to_string(p.param.children) + "Children"; });

TEST_F(SceneRoutines, TranslationBackToBaseJumpsToTheStartAfterArriving) {
  GameObject* o = Prop("p", {0, 0, 0}, 1);
  // The last two arguments are the reverse of the test above: jump back to the start, and leave
  // the children alone.
  gm->StartRoutine(gm->TranslationToPos(&o->transform(), {1, 1, 0}, {3, 1, 0}, 0.3f, true, false));
  // The target has to be seen for a frame before the jump back, or this wait would run out.
  ASSERT_TRUE(RunUntil([&] { return o->transform().localPosition() == Vector3{3, 1, 0}; }, 1.0));
  StepFrames(2);
  EXPECT_EQ(o->transform().localPosition(), (Vector3{1, 1, 0}));
  EXPECT_EQ(ActiveChildren(o), std::vector<bool>{false});
}

TEST_F(SceneRoutines, ScaleToWithBackTobaseGoesOutAndBackOnce) {
  GameObject* basket = Prop("basket", {0, 0, 0});
  gm->Scene03_ScaleBasket(&basket->transform());
  float peak = 0;
  for (int i = 0; i < 30; ++i) {
    Step();
    // Sampling every frame catches the turning point, since at the end of the half second the
    // scale is back at 1.
    peak = std::max(peak, basket->transform().localScale().x);
  }
  EXPECT_FLOAT_EQ(peak, 1.1f);
  EXPECT_EQ(basket->transform().localScale(), Vector3::one());
}

TEST_F(SceneRoutines, GrandmaGrowsInOverTwoSeconds) {
  GameObject* grandma = Prop("grandma", {0, 0, 0});
  gm->Scene02_ScaleGrandma(&grandma->transform());
  RunFor(1.0);
  EXPECT_NEAR(grandma->transform().localScale().x, 0.5f, 0.03f);
  RunFor(1.05);
  EXPECT_EQ(grandma->transform().localScale(), Vector3::one());
}

TEST_F(SceneRoutines, EndAnimWithDelayFiresOnceAfterItsTime) {
  GameObject* girl = Prop("girl", {0, 0, 0});
  gm->Scene06_GirlAnim(girl->GetComponent<ObjectBehaviourScript>());
  // 1.95 s and then 2.05 s enclose the two-second delay.
  RunFor(1.95);
  EXPECT_EQ(fired["girl"], 0);
  RunFor(0.1);
  EXPECT_EQ(fired["girl"], 1);
  RunFor(2.0);
  EXPECT_EQ(fired["girl"], 1);
}

TEST_F(SceneRoutines, APropDestroyedDuringARoutineEndsItQuietly) {
  GameObject* girl = Prop("girl", {0, 0, 0}, 1);
  gm->Scene06_GirlAnim(girl->GetComponent<ObjectBehaviourScript>());
  // A second routine on the same prop, which would go on to move it back and switch on its child,
  // so two routines are under way when the prop is destroyed.
  gm->StartRoutine(gm->TranslationToPos(&girl->transform(), {0, 0, 0}, {1, 0, 0}, 1.0f, true, true));
  RunFor(0.5);
  DestroyImmediate(girl);
  // Runs past the time at which either routine would have finished.
  RunFor(2.0);
  EXPECT_EQ(fired["girl"], 0);
}

// --- Page 1 ----------------------------------------------------------------------------------------------

constexpr Vector3 kBirdRest{-5.64f, 0.96f, 0};

TEST_F(SceneRoutines, TheBirdFliesOffAndJumpsBackIgnoringTapsInFlight) {
  GameObject* bird = Prop("bird", kBirdRest, 1);
  // The flight hides this child and shows it again on return, so it has to start visible.
  bird->transform().GetChild(0)->gameObject()->SetActive(true);
  gm->Scene01_MoveBird(&bird->transform());
  EXPECT_FALSE(bird->transform().GetChild(0)->gameObject()->activeSelf());
  RunFor(1.5);
  const Vector3 mid = bird->transform().position();
  EXPECT_GT(mid.x, 0.0f);
  gm->Scene01_MoveBird(&bird->transform());  // in flight: ignored
  RunFor(1.5);
  // The flight takes about three seconds. A tap that restarted it half way would leave the bird
  // far from its perch here.
  ASSERT_TRUE(RunUntil([&] { return bird->transform().position() == kBirdRest; }, 0.1));
  EXPECT_TRUE(bird->transform().GetChild(0)->gameObject()->activeSelf());
}

TEST_F(SceneRoutines, TheBirdAwayFromItsPerchStaysPut) {
  // 0.02 off the perch is already too far. The child staying visible shows that the flight did not
  // even begin.
  GameObject* bird = Prop("bird", {kBirdRest.x + 0.02f, kBirdRest.y, 0}, 1);
  bird->transform().GetChild(0)->gameObject()->SetActive(true);
  gm->Scene01_MoveBird(&bird->transform());
  RunFor(1.0);
  EXPECT_EQ(bird->transform().position(), (Vector3{kBirdRest.x + 0.02f, kBirdRest.y, 0}));
  EXPECT_TRUE(bird->transform().GetChild(0)->gameObject()->activeSelf());
}

TEST_F(SceneRoutines, TheRabbitHopsBetweenItsTwoRestsAndReportsAfterTwoSeconds) {
  constexpr Vector3 low{-3.03f, -4.63f, 0}, high{-3.03f, -2.71f, 0};
  GameObject* rabbit = Prop("rabbit", low);
  gm->Scene01_MoveRabbit(&rabbit->transform());
  RunFor(0.35);
  gm->Scene01_MoveRabbit(&rabbit->transform());  // mid-hop: ignored
  // 0.75 s after the first tap the hop is over. Had the tap at 0.35 s counted, the rabbit would
  // not be resting at the top.
  RunFor(0.4);
  EXPECT_EQ(rabbit->transform().position(), high);
  // Brings the time to 1.95 s; the next 0.1 s crosses the two-second mark where the event is due.
  RunFor(1.2);
  EXPECT_EQ(fired["rabbit"], 0);
  RunFor(0.1);
  EXPECT_EQ(fired["rabbit"], 1);

  gm->Scene01_MoveRabbit(&rabbit->transform());
  RunFor(0.75);
  EXPECT_EQ(rabbit->transform().position(), low);
  RunFor(1.3);
  EXPECT_EQ(fired["rabbit"], 2);

  // Away from both rests a tap neither moves the rabbit nor fires its event.
  rabbit->transform().SetPosition({0, 0, 0});
  gm->Scene01_MoveRabbit(&rabbit->transform());
  RunFor(2.5);
  EXPECT_EQ(rabbit->transform().position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(fired["rabbit"], 2);
}

// --- Page 3 ----------------------------------------------------------------------------------------------

TEST_F(SceneRoutines, TheSpoonsFirstTiltFollowsTheSeededDrawAndItComesBackUpright) {
  GameObject* spoon = Prop("spoon", {0, 0, 0});
  auto* collider = spoon->AddComponent<BoxCollider2D>();
  std::vector<bool> negatives;
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    Random::InitState(seed);
    // Repeats the routine's draw on a separate source with the same seed, where 1 means a negative
    // tilt. This holds as long as Range(0, 2) is the first draw the routine makes after seeding.
    const bool negate = RandomSource(seed).Range(0, 2) == 1;
    gm->Scene03_RotateSpoon(&spoon->transform());
    EXPECT_FALSE(collider->enabled());
    // The tilt already shows before a frame has passed, so its direction can be read straight
    // after the call.
    EXPECT_EQ(SignedZ(spoon->transform()) < 0, negate) << "seed " << seed;
    float furthest = 0;
    for (int i = 0; i < 15; ++i) {
      Step();
      const float z = SignedZ(spoon->transform());
      // For a quarter of a second the spoon must stay on the side it first tilted to. Angles
      // within 0.001 of zero count as upright and match either direction.
      EXPECT_EQ(z < -1e-3f, negate && std::fabs(z) > 1e-3f) << "seed " << seed;
      furthest = std::max(furthest, std::fabs(z));
    }
    EXPECT_NEAR(furthest, 2.0f, 1e-3f);
    EXPECT_FALSE(collider->enabled());
    RunFor(0.25);
    EXPECT_NEAR(SignedZ(spoon->transform()), 0.0f, 1e-3f);
    // The collider returns once the wobble is over, which also readies the spoon for the next
    // seed.
    EXPECT_TRUE(collider->enabled());
    negatives.push_back(negate);
  }
  // The seeds were picked so that both directions occur.
  EXPECT_NE(std::count(negatives.begin(), negatives.end(), true), 0);
  EXPECT_NE(std::count(negatives.begin(), negatives.end(), false), 0);
}

TEST_F(SceneRoutines, TheWobblingSpoonTakesNoTaps) {
  int wobbles = 0;
  GameObject* spoon = TappableProp("spoon", {0, 0, 0}, 0, &GameManager::Scene03_RotateSpoon);
  // A second listener on the same event, so it counts the taps that got through and not the wobble
  // itself.
  spoon->GetComponent<ObjectBehaviourScript>()->myOwnEvent.AddListener([&] { ++wobbles; });
  Tap(*spoon);
  // Falls within the wobble, while the collider is off.
  Tap(*spoon);
  EXPECT_EQ(wobbles, 1);
  RunFor(0.5);
  Tap(*spoon);
  EXPECT_EQ(wobbles, 2);
}

struct DropCase {
  const char* name;
  float offset;  // from the drop target, along x
  bool hits;
};

class DragAndDrop : public SceneRoutines, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DragAndDrop, HitsWithinTwoUnitsElseGoesBackWhereItWasPicked) {
  const DropCase c = GetParam();
  constexpr Vector3 target{-4.7f, -2.8f, 0}, pickedAt{3, 1, 0};
  // Passes true for onPress, so the drag starts with Press and the item can follow the pointer
  // before it is released.
  GameObject* item = TappableProp("item", pickedAt, 1, &GameManager::Scene03_DragItem, true);
  Press(*item);
  ASSERT_TRUE(gm->transformForDrag);
  EXPECT_TRUE(Near(item->transform().position(), pickedAt));
  // Pointer input is in screen coordinates, so the drop point is converted through the camera.
  const Vector2 drop = ScreenAt({target.x + c.offset, target.y, 0});
  harness().engine().input().PointerMove(drop);
  Step();
  EXPECT_TRUE(Near(item->transform().position(), {target.x + c.offset, target.y, 0}));
  harness().engine().input().PointerUp(drop);
  Step();
  EXPECT_FALSE(gm->transformForDrag);
  // The hit is decided on release: 1.9 from the target fires the event, 2.1 does not.
  EXPECT_EQ(fired["item"], c.hits ? 1 : 0);

  // Time enough for a missed item to travel back to where it was picked up, where its child is
  // switched on. A hit stays where it was dropped and its child stays off.
  RunFor(0.55);
  if (c.hits) {
    EXPECT_TRUE(Near(item->transform().position(), {target.x + c.offset, target.y, 0}));
    EXPECT_EQ(ActiveChildren(item), std::vector<bool>{false});
  } else {
    EXPECT_EQ(item->transform().position(), pickedAt);
    EXPECT_EQ(ActiveChildren(item), std::vector<bool>{true});
  }

  // With the drag over, the pointer no longer carries the item.
  const Vector3 rest = item->transform().position();
  // Presses an empty spot and drags across the page; an item still attached would follow.
  harness().engine().input().PointerDown(ScreenAt({6, 4, 0}));
  harness().engine().input().PointerMove(ScreenAt({-6, -4, 0}));
  StepFrames(2);
  EXPECT_EQ(item->transform().position(), rest);
}

INSTANTIATE_TEST_SUITE_P(Distances, DragAndDrop,
                         ::testing::Values(DropCase{"OnePointNineAway", 1.9f, true},
                                           DropCase{"TwoPointOneAway", 2.1f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- Page 5 ----------------------------------------------------------------------------------------------

TEST_F(SceneRoutines, TheFrogHopsTwiceTurnsHalfwayAndLandsInItsNewPose) {
  GameObject* frog = Prop("frog", {3, -1, 0}, 1);
  auto* sprite = frog->AddComponent<SpriteRenderer>();
  auto* collider = frog->AddComponent<BoxCollider2D>();
  gm->Scene05_FrogJump(&frog->transform());
  EXPECT_FALSE(collider->enabled());
  RunFor(0.5);
  // The first hop ends near this point, and the frog's own sprite is still the one on show.
  EXPECT_TRUE(Near(frog->transform().position(), {5.4f, -2.55f, 0}, 0.05f));
  EXPECT_TRUE(sprite->enabled());
  RunFor(0.55);
  EXPECT_EQ(frog->transform().position(), (Vector3{6.77f, -3.48f, 0}));
  EXPECT_NEAR(frog->transform().localEulerAngles().z, 180.0f, 1e-2f);
  // On landing the frog's own picture goes off and its child is shown in its place. The collider
  // stays off, so the frog takes no further taps.
  EXPECT_FALSE(sprite->enabled());
  EXPECT_EQ(ActiveChildren(frog), std::vector<bool>{true});
  EXPECT_FALSE(collider->enabled());
}

// --- Page 6 ----------------------------------------------------------------------------------------------

TEST_F(SceneRoutines, TheWolfClimbsTwiceThenNodsForeverOnTheThirdTap) {
  GameObject* wolf = TappableProp("wolf", {-4, -2.4f, 0}, 3, &GameManager::Scene06_MoveWolf);
  // Prop makes children inactive, but the wolf starts with all three showing; child 2 is the head
  // that nods later.
  for (int i = 0; i < 3; ++i) wolf->transform().GetChild(i)->gameObject()->SetActive(true);
  Transform* head = wolf->transform().GetChild(2);

  Tap(*wolf);
  // Children 0 and 1 are hidden during the climb, and child 0 comes back at the top.
  EXPECT_EQ(ActiveChildren(wolf), (std::vector<bool>{false, false, true}));
  RunFor(0.5);
  Tap(*wolf);  // mid-climb: ignored
  RunFor(0.6);
  // Each climb adds 1.45, from -2.4 to -0.95 and then to 0.5. Had the mid-climb tap counted, the
  // height would differ.
  EXPECT_TRUE(Near(wolf->transform().position(), {-4, -0.95f, 0}));
  EXPECT_EQ(ActiveChildren(wolf), (std::vector<bool>{true, false, true}));

  Tap(*wolf);
  RunFor(1.1);
  EXPECT_TRUE(Near(wolf->transform().position(), {-4, 0.5f, 0}));
  EXPECT_EQ(fired["wolf"], 0);

  Tap(*wolf);
  // The third tap fires the event at once and starts the nodding instead of another climb.
  EXPECT_EQ(fired["wolf"], 1);
  EXPECT_FALSE(wolf->GetComponent<BoxCollider2D>()->enabled());
  EXPECT_EQ(ActiveChildren(wolf), (std::vector<bool>{false, false, true}));

  // The head nods up 10 degrees and back, again and again.
  int ups = 0, downs = 0;
  // Remembers which end was reached last, so several frames near 10 or near 0 degrees count as
  // one.
  bool up = false;
  for (double t = 0; t < 6.5; t += 1.0 / 60) {
    Step();
    const float z = SignedZ(*head);
    EXPECT_GE(z, -0.01f);
    EXPECT_LE(z, 10.01f);
    if (!up && z > 9.9f) up = true, ++ups;
    if (up && z < 0.1f) up = false, ++downs;
  }
  // Three full nods have to fit in the 6.5 s.
  EXPECT_GE(ups, 3);
  EXPECT_GE(downs, 3);

  Tap(*wolf);  // its collider is off: no more events
  EXPECT_EQ(fired["wolf"], 1);
  EXPECT_TRUE(Near(wolf->transform().position(), {-4, 0.5f, 0}));
}

// --- Page 14 ---------------------------------------------------------------------------------------------

TEST_F(SceneRoutines, GrandmasHandsWaveDownAndBackThenTellTheirParent) {
  GameObject* grandma = Prop("grandma", {0, 0, 0});
  // Made without an ObjectBehaviourScript, so the event counted below can come only from the
  // parent.
  GameObject* hands = GameObject::Create("hands");
  hands->transform().SetParent(&grandma->transform(), false);
  gm->Scene14_GrandmaHands(&hands->transform());
  float lowest = 0;
  for (int i = 0; i < 10; ++i) {
    // Read before each step, so the pose right after the call is included.
    lowest = std::min(lowest, SignedZ(hands->transform()));
    Step();
  }
  EXPECT_NEAR(lowest, -28.0f, 1e-2f);
  // Ten frames and 0.4 s come to about 0.57 s, just before the event; another 0.1 s takes the time
  // past it.
  RunFor(0.4);
  EXPECT_EQ(fired["grandma"], 0);
  RunFor(0.1);
  EXPECT_EQ(fired["grandma"], 1);
  EXPECT_NEAR(SignedZ(hands->transform()), 0.0f, 1e-3f);
}

}  // namespace
