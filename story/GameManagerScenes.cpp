// The page controller's tweens and per-page moments. Coordinates and angles match the page art.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "story/GameManager.h"
#include "story/ObjectBehaviourScript.h"
#include "story/SmoothStep.h"

using engine::Quaternion;
using engine::Ref;
using engine::Routine;
using engine::Transform;
using engine::Vector3;

namespace {

// A prop counts as resting at a point this close to it (world units).
constexpr float kAtPointTolerance = 0.01f;
// Shared by the six scale tweens between zero and one that a prop can call directly.
constexpr float kGenericSeconds = 0.5f;

// Measures straight-line distance between world positions: 0.005 off still matches, 0.02 does not.
// The page moments use it to tell a resting prop from one that is still moving.
bool At(const Transform& t, Vector3 point) { return Vector3::Distance(t.position(), point) <= kAtPointTolerance; }

// Logs a null under the caller's name and returns false, so it has to be tested before the pointer
// is used.
bool Given(const Transform* t, const char* routine) {
  if (!t) engine::Debug::LogWarning(std::string(routine) + ": no transform given");
  return t != nullptr;
}

// An index past the last child is ignored, so a prop without that picture is left as it is.
void SetChildActive(Transform& t, int index, bool active) {
  if (index < t.childCount()) t.GetChild(index)->gameObject()->SetActive(active);
}

// Does nothing on a prop without a collider.
void SetColliderEnabled(Transform& t, bool on) {
  if (auto* c = t.gameObject()->GetComponent<engine::Collider2D>()) c->SetEnabled(on);
}

// A null is skipped silently here, unlike in Given, because the caller may pass the parent of an
// object that has none; a missing behaviour is logged.
void FireAnimationEvent(Transform* t, const char* routine) {
  if (!t) return;
  if (auto* prop = t->gameObject()->GetComponent<ObjectBehaviourScript>()) {
    prop->animationEvent.Invoke();
    return;
  }
  engine::Debug::LogWarning(std::string(routine) + ": '" + t->gameObject()->name() + "' has no prop behaviour");
}

// A turned-back prop rarely lands on exactly 0 degrees; anything this close counts as upright.
bool Upright(float zDegrees) { return zDegrees < 0.01f || zDegrees > 359.99f; }

}  // namespace

// --- Tweens ---------------------------------------------------------------------------------------------

Routine GameManager::TranslationToPos(Ref<Transform> trans, Vector3 start, Vector3 end, float value, bool backTobase,
                                      bool enableChild) {
  co_await story::SmoothStepMove(trans, start, end, value);
  // Looked up again after the wait, since the prop may have been destroyed during the move;
  // nothing more is done then.
  Transform* t = trans.get();
  if (!t) co_return;
  if (backTobase) t->SetLocalPosition(start);
  if (enableChild) {
    SetChildActive(*t, 0, true);
    if (t->childCount() >= 2) SetChildActive(*t, 3, true);
  }
}

Routine GameManager::ScaleTo(Ref<Transform> trans, Vector3 startScale, Vector3 endScale, float value, bool backTobase) {
  co_await story::SmoothStepScale(trans, startScale, endScale, value);
  // The way back swaps the two scales and takes `value` again, so the whole tween lasts twice as
  // long.
  if (backTobase && trans) co_await story::SmoothStepScale(trans, endScale, startScale, value);
}

Routine GameManager::EndAnimWithDelay(Ref<ObjectBehaviourScript> girl, float time) {
  co_await engine::Seconds{time};
  // The delay is held by reference, not by raw pointer, so a prop destroyed meanwhile simply never
  // fires.
  if (ObjectBehaviourScript* prop = girl.get()) prop->animationEvent.Invoke();
}

namespace {
Routine SpinOnce(Ref<Transform> trans) {
  co_await story::TimedTurn(trans, -358.0f, 2.0f);
  // A turn of -358 degrees from upright ends 2 degrees off, and this sets the prop exactly
  // straight. Any rotation it had before the spin is lost as well.
  if (Transform* t = trans.get()) t->SetRotation(Quaternion::identity());
}
}  // namespace

void GameManager::Rotate(Transform* trans) {
  if (Given(trans, "Rotate")) StartRoutine(SpinOnce(trans));
}

// Both ends of the range are fixed; the prop's current scale is not read.
void GameManager::ScaleZeroToOne(Transform* trans) {
  if (Given(trans, "ScaleZeroToOne"))
    StartRoutine(story::SmoothStepScale(trans, {0, 0, 0}, {1, 1, 1}, kGenericSeconds));
}
void GameManager::ScaleOneToZero(Transform* trans) {
  if (Given(trans, "ScaleOneToZero"))
    StartRoutine(story::SmoothStepScale(trans, {1, 1, 1}, {0, 0, 0}, kGenericSeconds));
}
// Only x varies. The y and z scales are 1 at both ends, so other values on those axes are not
// kept.
void GameManager::ScaleZeroToOneX(Transform* trans) {
  if (Given(trans, "ScaleZeroToOneX"))
    StartRoutine(story::SmoothStepScale(trans, {0, 1, 1}, {1, 1, 1}, kGenericSeconds));
}
void GameManager::ScaleOneToZeroX(Transform* trans) {
  if (Given(trans, "ScaleOneToZeroX"))
    StartRoutine(story::SmoothStepScale(trans, {1, 1, 1}, {0, 1, 1}, kGenericSeconds));
}
// The same for y, with x and z held at 1.
void GameManager::ScaleZeroToOneY(Transform* trans) {
  if (Given(trans, "ScaleZeroToOneY"))
    StartRoutine(story::SmoothStepScale(trans, {1, 0, 1}, {1, 1, 1}, kGenericSeconds));
}
void GameManager::ScaleOneToZeroY(Transform* trans) {
  if (Given(trans, "ScaleOneToZeroY"))
    StartRoutine(story::SmoothStepScale(trans, {1, 1, 1}, {1, 0, 1}, kGenericSeconds));
}

// --- Page 1: the bird flies off and comes back; the rabbit hops ------------------------------------------

void GameManager::Scene01_MoveBird(Transform* trans) {
  // Given comes first because At dereferences the pointer. Once the bird has left its resting
  // point the test fails, so another tap cannot start a second flight.
  if (!Given(trans, "Scene01_MoveBird") || !At(*trans, {-5.64f, 0.96f, 0.0f})) return;
  // Hidden for the flight; the last argument below makes TranslationToPos show it again at the
  // end.
  SetChildActive(*trans, 0, false);
  StartRoutine(TranslationToPos(trans, trans->position(), {8.0f, 6.0f, 0.0f}, 3.0f, true, true));
}

void GameManager::Scene01_MoveRabbit(Transform* trans) {
  if (!Given(trans, "Scene01_MoveRabbit")) return;
  constexpr Vector3 low{-3.03f, -4.63f, 0.0f};
  constexpr Vector3 high{-3.03f, -2.71f, 0.0f};
  Vector3 target;
  // The position alone decides the direction, so no state is stored: from y -4.63 the rabbit goes
  // up to -2.71, and from there down again.
  if (At(*trans, low)) target = high;
  else if (At(*trans, high)) target = low;
  else return;  // mid-hop
  StartRoutine(TranslationToPos(trans, trans->position(), target, 0.7f, false, false));
  // The delay runs beside the hop, not after it: with a 0.7 s hop, the event comes about 1.3 s
  // after landing.
  if (auto* prop = trans->gameObject()->GetComponent<ObjectBehaviourScript>())
    StartRoutine(EndAnimWithDelay(prop, 2.0f));
  else
    engine::Debug::LogWarning("Scene01_MoveRabbit: '" + trans->gameObject()->name() + "' has no prop behaviour");
}

// --- Page 2 ----------------------------------------------------------------------------------------------

void GameManager::Scene02_ScaleGrandma(Transform* trans) {
  // The final false means no way back, so she stays at full size.
  if (Given(trans, "Scene02_ScaleGrandma")) StartRoutine(ScaleTo(trans, {0, 0, 0}, {1, 1, 1}, 2.0f, false));
}

// --- Page 3: the spoon wobbles, an item is dragged to the basket, the basket bumps ------------------------

void GameManager::Scene03_RotateSpoon(Transform* trans) {
  if (!Given(trans, "Scene03_RotateSpoon")) return;
  SetColliderEnabled(*trans, false);  // no taps until it is upright again
  // The collider switched off above is restored at the end of the second leg, inside this routine.
  StartRoutine(Scene03_RotationAndBack(trans, 2.0f, false));
}

// Runs in two legs by calling itself once. The first turns by `degree` to a random side; the
// second, with backTime true, undoes that turn and enables the collider.
Routine GameManager::Scene03_RotationAndBack(Ref<Transform> trans, float degree, bool backTime) {
  Transform* t = trans.get();
  if (!t) co_return;
  // On the way back this value is overwritten on the next line, so `degree` and the random draw
  // have no effect there.
  float angle = engine::Random::Range(0, 2) == 1 ? -degree : degree;
  // From upright, a first turn of 2 reads as 2 and gives -2. A first turn of -2 reads as 358 and
  // gives -358, which ends in the same pose as +2.
  if (backTime) angle = -t->localEulerAngles().z;  // read in [0, 360); the turn takes the shorter arc back
  co_await story::TimedTurn(trans, angle, 5.0f);
  // The pointer taken before the wait may be stale, so it is refreshed before use.
  if (!(t = trans.get())) co_return;
  if (backTime) SetColliderEnabled(*t, true);
  else co_await Scene03_RotationAndBack(trans, 2.0f, true);
}

void GameManager::Scene03_ScaleBasket(Transform* trans) {
  // Grows by a tenth and shrinks back, 0.2 s each way.
  if (Given(trans, "Scene03_ScaleBasket"))
    StartRoutine(ScaleTo(trans, {1, 1, 1}, {1.1f, 1.1f, 1.1f}, 0.2f, true));
}

// --- Page 5: the frog jumps in two hops with a half turn -------------------------------------------------

void GameManager::Scene05_FrogJump(Transform* trans) {
  if (!Given(trans, "Scene05_FrogJump")) return;
  // Neither frog routine enables the collider again, so it stays off after the jump.
  SetColliderEnabled(*trans, false);
  // The move and the turn run side by side. Two hops of 0.5 add up to the 1.0 given to the turn,
  // so changing one means changing the other.
  StartRoutine(Scene05_TranslationFrog(trans, trans->position(), {5.4f, -2.55f, 0.0f}, 0.5f, true));
  StartRoutine(Scene05_RotationFrog(trans));
}

Routine GameManager::Scene05_TranslationFrog(Ref<Transform> trans, Vector3 start, Vector3 end, float value,
                                             bool firstTime) {
  co_await story::SmoothStepMove(trans, start, end, value);
  Transform* t = trans.get();
  if (!t) co_return;
  if (firstTime) {
    // The second hop starts where the first ended and passes false, which ends the recursion and
    // leads to the landing below.
    co_await Scene05_TranslationFrog(trans, t->position(), {6.77f, -3.48f, 0.0f}, value, false);
    co_return;
  }
  // The frog lands in its new pose, which is a separate child picture.
  if (auto* sprite = t->gameObject()->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
  // Only the parent's renderer was disabled; deactivating the whole object would have hidden this
  // child too.
  SetChildActive(*t, 0, true);
}

Routine GameManager::Scene05_RotationFrog(Ref<Transform> trans) { co_await story::TimedTurn(trans, 180.0f, 1.0f); }

// --- Page 6: the girl's moment, the wolf climbs and nods -------------------------------------------------

void GameManager::Scene06_GirlAnim(ObjectBehaviourScript* girl) {
  // Given accepts only transforms, so the null check is written out here.
  if (!girl) {
    engine::Debug::LogWarning("Scene06_GirlAnim: no prop given");
    return;
  }
  StartRoutine(EndAnimWithDelay(girl, 2.0f));
}

void GameManager::Scene06_MoveWolf(Transform* trans) {
  if (!Given(trans, "Scene06_MoveWolf")) return;
  constexpr float kStep = 1.45f;
  // The wolf's height tells which step it is on: -2.4 + 1.45 = -0.95, and -0.95 + 1.45 = 0.5.
  // kStep must match the spacing of these points, or the next tap finds no match. Between steps
  // neither branch applies and the tap is ignored.
  if (At(*trans, {-4.0f, -2.4f, 0.0f}) || At(*trans, {-4.0f, -0.95f, 0.0f})) {
    // Of the two children hidden here, the climb shows child 0 again when it ends.
    SetChildActive(*trans, 0, false);
    SetChildActive(*trans, 1, false);
    StartRoutine(TranslationToPos(trans, trans->localPosition(), {-4.0f, trans->position().y + kStep, 0.0f}, 1.0f,
                                  false, true));
  } else if (At(*trans, {-4.0f, 0.5f, 0.0f})) {
    // At the top there is nothing further to climb, so taps are switched off for good.
    SetColliderEnabled(*trans, false);
    SetChildActive(*trans, 0, false);
    if (trans->childCount() > 2) StartRoutine(Scene06_RotationWolfHead(trans->GetChild(2)));
    else engine::Debug::LogWarning("Scene06_MoveWolf: '" + trans->gameObject()->name() + "' has no head child");
    // Fires at once and does not wait for the nod, which goes on until the head is destroyed.
    FireAnimationEvent(trans, "Scene06_MoveWolf");
  }
}

Routine GameManager::Scene06_RotationWolfHead(Ref<Transform> trans) {
  // A loop rather than a routine restarting itself, so the endless nod keeps one frame.
  while (Transform* t = trans.get()) {
    const float z = t->localEulerAngles().z;
    // From 0 the head turns by 10; the next pass reads 10 and turns by -10, back to 0. The
    // tolerance in Upright keeps a reading such as 359.995 from costing a pass on a tiny
    // correction.
    co_await story::TimedTurn(trans, Upright(z) ? 10.0f : -z, 1.0f);
  }
}

// --- Page 14: grandma's hands wave once -------------------------------------------------------------------

void GameManager::Scene14_GrandmaHands(Transform* trans) {
  if (Given(trans, "Scene14_GrandmaHands")) StartRoutine(Scene14_GrandmaHandsRotate(trans, true));
}

// Two legs whose angles cancel out, -28 and then +28, so the hands end at the angle they started
// from. The first call awaits the second, and the event follows only after both.
Routine GameManager::Scene14_GrandmaHandsRotate(Ref<Transform> trans, bool firstTime) {
  if (firstTime) {
    co_await story::TimedTurn(trans, -28.0f, 10.0f);
    // Skipped if the hands were destroyed during the first turn.
    if (trans) co_await Scene14_GrandmaHandsRotate(trans, false);
    co_return;
  }
  co_await story::TimedTurn(trans, 28.0f, 2.0f);
  // The event belongs to the parent's behaviour, not to the hands that were turned.
  if (Transform* t = trans.get()) FireAnimationEvent(t->parent(), "Scene14_GrandmaHandsRotate");
}
