/*
 * Drives a prop's motion in two ways: LateUpdate turns, pulses and tints it frame by frame, while
 * routines play the path move and the flip-book across waits. Awake settles the scale and finds
 * the renderer, and Start records the opening pose before the routines disturb it, which
 * RestartIdleMotion later returns to. Pointer handlers change the scale at once but only set
 * isPressed for the tint, which follows in LateUpdate.
 */
#include "story/ObjectBehaviourScript.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "story/SmoothStep.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"

using engine::Ref;
using engine::Routine;
using engine::Transform;
using engine::Vector3;

namespace {

Vector3 Uniform(float s) { return {s, s, s}; }

// Blends by the fraction k, not by a fixed step. Nothing is clamped here, so the caller keeps k
// within 0 to 1.
engine::Color MoveTowards(engine::Color from, engine::Color to, float k) {
  return {engine::Mathf::LerpUnclamped(from.r, to.r, k), engine::Mathf::LerpUnclamped(from.g, to.g, k),
          engine::Mathf::LerpUnclamped(from.b, to.b, k), engine::Mathf::LerpUnclamped(from.a, to.a, k)};
}

}  // namespace

void ObjectBehaviourScript::Awake() {
  Transform& tr = *transform();
  if (scaleObject) {
    currentScale = maxScale;
    tr.SetLocalScale(Uniform(maxScale));
  } else {
    // Only x is read, yet the press effect writes this value to all three axes, so a button prop
    // needs a uniform scale.
    currentScale = tr.localScale().x;
  }
  mySp = GetComponent<engine::SpriteRenderer>();  // none is fine: tint and flip-book then stay idle
  isPressed = false;
  pressedColor = {183, 163, 123, 255};
}

// Each enabling starts the startEvent delay anew. Clearing isPressed keeps a press that was cut
// short by disabling from leaving the prop tinted.
void ObjectBehaviourScript::OnEnable() {
  isPressed = false;
  if (startingEvent) StartRoutine(StartEventMethod());
}

void ObjectBehaviourScript::Start() {
  // Taken before the routines start, since the move changes the position and the flip-book counts
  // loopCountAnim down.
  startPose_ = {transform()->localPosition(), transform()->localRotation(), rotateSpeed, loopCountAnim};
  if (moveObject) moveRoutine_ = StartRoutine(TranslateToEndPos());
  if (changeSpriteAnim) {
    spritesListIndex = 0;
    flipBookRoutine_ = StartRoutine(ChangeSpriteAnimation());
  }
}

void ObjectBehaviourScript::RestartIdleMotion() {
  Transform& tr = *transform();
  if (scaleObject) {
    currentScale = maxScale;
    tr.SetLocalScale(Uniform(maxScale));
  }
  if (rotateObject) {
    tr.SetLocalRotation(startPose_.rotation);
    // The swing flips the sign, so the speed may be negative by now; the opening direction is
    // restored along with the angle.
    rotateSpeed = startPose_.rotateSpeed;
  }
  if (moveObject) {
    // The old loop must end first, or two of them would pull the prop along different legs.
    StopRoutine(moveRoutine_);
    // Set before TranslateToEndPos, which reads the present local position as the start of its
    // first leg.
    tr.SetLocalPosition(startPose_.position);
    moveRoutine_ = StartRoutine(TranslateToEndPos());
  }
  if (changeSpriteAnim && loopSpriteAnim) {
    StopRoutine(flipBookRoutine_);
    loopCountAnim = startPose_.loopCountAnim;
    spritesListIndex = 0;
    flipBookRoutine_ = StartRoutine(ChangeSpriteAnimation());
  }
}

void ObjectBehaviourScript::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (rotateObject) Turn();
  if (scaleObject) Pulse(dt);
  if (mySp && useChangeColor) Tint(dt);
}

void ObjectBehaviourScript::Turn() {
  Transform& tr = *transform();
  tr.Rotate(rotateSpeed);
  if (!isPingPongRotate) return;
  // The angle reads in [0, 360), so a swing just below 0 reads near 360 and exceeds maxAngel; a negative
  // minAngel is therefore never reached.
  const float angle = tr.localEulerAngles().z;
  // With the default limits and speed, about 9.55 flips the speed to -0.05. One step below 0 then
  // reads 359.95, which is over 9.5 too, and flips it back, so the swing covers roughly 0 to 9.5.
  if (angle > maxAngel) rotateSpeed = -rotateSpeed;
  else if (angle < minAngel) rotateSpeed = -rotateSpeed;
}

void ObjectBehaviourScript::Pulse(float deltaTime) {
  Transform& tr = *transform();
  // Clamped so that a long frame lands on the goal instead of passing it: at speed 2 that is a
  // frame of 0.5 s or more.
  const float k = engine::Mathf::Clamp01(deltaTime * scaleSpeed);
  const Vector3 scale = Vector3::LerpUnclamped(tr.localScale(), Uniform(currentScale), k);
  tr.SetLocalScale(scale);
  // The easing slows near its goal and would hardly arrive, so the pulse turns 0.05 early: at 1.05
  // and 0.95 with the defaults. The two limits must lie more than 0.1 apart for the turning points
  // to stay separate.
  if (scale.x >= maxScale - 0.05f) currentScale = minScale;
  else if (scale.x <= minScale + 0.05f) currentScale = maxScale;
}

void ObjectBehaviourScript::Tint(float deltaTime) {
  // Closes about 8% of the remaining gap per frame at 60 frames a second, and all of it in a frame
  // of 0.2 s or more.
  const float k = engine::Mathf::Clamp01(deltaTime * 5.0f);
  const engine::Color target = isPressed ? pressedColor.ToColor() : engine::Color::white();
  mySp->color = MoveTowards(mySp->color, target, k);
}

Routine ObjectBehaviourScript::StartEventMethod() {
  // Started from other components too: the prop may be gone when the wait ends.
  Ref<ObjectBehaviourScript> self(this);
  co_await engine::Seconds{startingEventDelay};
  if (!self) co_return;
  startEvent.Invoke();
}

Routine ObjectBehaviourScript::ChangeSpriteAnimation() {
  Ref<ObjectBehaviourScript> self(this);
  if (spritesList.empty()) {
    engine::Debug::LogError("Flip-book of '" + name() + "' has no frames");
    co_return;
  }
  if (!mySp) {
    engine::Debug::LogError("Flip-book of '" + name() + "' has no sprite renderer to show its frames");
    co_return;
  }
  while (true) {
    // Counted again for each frame, as the list may change during the wait.
    const auto frames = static_cast<std::int32_t>(spritesList.size());
    if (frames == 0) co_return;  // the list was emptied while playing
    // The index is a scene data field and the list may have shrunk, so it is brought into range
    // before use.
    if (spritesListIndex < 0 || spritesListIndex >= frames) spritesListIndex = 0;
    if (mySp) mySp->sprite = spritesList[static_cast<size_t>(spritesListIndex)];
    spritesListIndex += 1;
    // The wrap to 0 marks the end of a pass for the checks after the wait. A start at index 2 of 5
    // therefore makes a shorter first pass: 2, 3, 4.
    if (spritesListIndex >= frames) spritesListIndex = 0;

    // The pass time is shared out: 0.5 s over 5 frames gives 0.1 s each. The last frame also gets
    // its full share before animationEvent fires.
    co_await engine::Seconds{animSpeed / static_cast<float>(frames)};
    if (!self) co_return;

    if (spritesListIndex != 0) continue;  // mid-pass
    // Read at the end of each pass, so switching loopSpriteAnim off during play lets the flip-book
    // finish and fire its event.
    if (loopSpriteAnim) {
      if (loopCountAnim > 0) loopCountAnim -= 1;
      continue;
    }
    // A count of 2 plays three passes: it drops to 1, then to 0, and the third pass ends here.
    // Both 0 and -1 play one.
    if (loopCountAnim <= 0) {
      animationEvent.Invoke();
      co_return;
    }
    loopCountAnim -= 1;
  }
}

Routine ObjectBehaviourScript::TranslateToEndPos() {
  return PathMove(Ref<Transform>(transform()), transform()->localPosition(), endPosition, moveTime, Leg::ToEnd);
}

Routine ObjectBehaviourScript::TranslateToStartPos() {
  return PathMove(Ref<Transform>(transform()), transform()->localPosition(), startPosition, moveTime, Leg::ToStart);
}

Routine ObjectBehaviourScript::TranslationToEndPos(Ref<Transform> target, Vector3 start, Vector3 end,
                                                   float duration) {
  return PathMove(target, start, end, duration, Leg::ToEnd);
}

Routine ObjectBehaviourScript::TranslationToStartPos(Ref<Transform> target, Vector3 start, Vector3 end,
                                                     float duration) {
  return PathMove(target, start, end, duration, Leg::ToStart);
}

// One loop rather than legs that start each other, so an endless ping-pong keeps one frame alive instead of
// a growing chain of them.
Routine ObjectBehaviourScript::PathMove(Ref<Transform> target, Vector3 start, Vector3 end, float duration,
                                        Leg leg) {
  Ref<ObjectBehaviourScript> self(this);
  while (true) {
    co_await story::SmoothStepMove(target, start, end, duration);
    Transform* tr = target.get();
    // The component and the moved target can be different objects, and either may be gone after
    // the wait.
    if (!self || !tr) co_return;
    if (leg == Leg::ToStart) {
      tr->SetLocalPosition(startPosition);
      leg = Leg::ToEnd;
      end = endPosition;
    } else {
      // Arrival snaps to the field, not to the `end` passed in, so an end given from outside
      // shapes the first leg only.
      tr->SetLocalPosition(endPosition);
      // Tested only on arrival at endPosition, so a ping-pong that is switched off still finishes
      // its way back and out again. movePingPong without moveLoop has no effect.
      if (!moveLoop) co_return;
      if (movePingPong) {
        leg = Leg::ToStart;
        end = startPosition;
      } else {
        tr->SetPosition(startPosition);  // jumps back, in world units
        end = endPosition;
      }
    }
    // Read back as a local position, because the jump above is in world units and a parent may be
    // offset. Later legs take moveTime, whatever duration the first was given.
    start = tr->localPosition();
    duration = moveTime;
  }
}

void ObjectBehaviourScript::OnPointerDown(const engine::PointerEvent&) {
  if (!isButton) return;
  isPressed = true;
  // Left to the pulse when that runs, since both write the scale. A rest scale of 1.0 shrinks to
  // 0.9 while held.
  if (useAnimation && !scaleObject) transform()->SetLocalScale(Uniform(currentScale * 0.9f));
  // onPressedActive chooses between press and click, so one tap never fires myOwnEvent from both
  // handlers.
  if (onPressedActive) myOwnEvent.Invoke();
}

void ObjectBehaviourScript::OnPointerUp(const engine::PointerEvent&) {
  if (!isButton) return;
  isPressed = false;
  // Sets the rest scale outright instead of undoing the 0.9, so a release without a press cannot
  // enlarge the prop.
  if (useAnimation && !scaleObject) transform()->SetLocalScale(Uniform(currentScale));
}

void ObjectBehaviourScript::OnPointerClick(const engine::PointerEvent&) {
  if (isButton && !onPressedActive) myOwnEvent.Invoke();
}

// Written as [r, g, b] or [r, g, b, a], each 0 to 255.
template <>
struct engine::scenefile::FieldCodec<Color32> {
  static void Check(const boost::json::value& v, CheckContext& ctx) {
    if (!v.is_array() || v.get_array().size() < 3 || v.get_array().size() > 4)
      return ctx.Fail("expected a colour [r, g, b] or [r, g, b, a] in 0..255");
    for (const auto& c : v.get_array()) {
      // Has to come before to_number, which reports an error on a value that is no number.
      if (!CheckInt32(c, ctx)) return;
      if (c.to_number<std::int64_t>() < 0 || c.to_number<std::int64_t>() > 255)
        return ctx.Fail("colour channels lie in 0..255");
    }
  }
  // Relies on Check having passed: it indexes three channels and narrows them to bytes untested.
  // [183, 163, 123] gets alpha 255.
  static void Apply(Color32& out, const boost::json::value& v, BuildContext&) {
    const auto& a = v.get_array();
    auto at = [&](size_t i) { return static_cast<std::uint8_t>(a[i].to_number<std::int64_t>()); };
    out = {at(0), at(1), at(2), a.size() > 3 ? at(3) : std::uint8_t{255}};
  }
};

void RegisterObjectBehaviourScript(engine::scenefile::Registry& r) {
  using O = ObjectBehaviourScript;
  // The quoted names are the keys used in scene data, odd spellings included, so they must stay as
  // they are.
  r.Register<O>("ObjectBehaviourScript")
      .Field("scaleObject", &O::scaleObject)
      .Field("maxScale", &O::maxScale)
      .Field("minScale", &O::minScale)
      .Field("currentScale", &O::currentScale)
      .Field("scaleSpeed", &O::scaleSpeed)
      .Field("rotateObject", &O::rotateObject)
      .Field("isPingPongRotate", &O::isPingPongRotate)
      .Field("rotateSpeed", &O::rotateSpeed)
      .Field("maxAngel", &O::maxAngel)
      .Field("minAngel", &O::minAngel)
      .Field("moveObject", &O::moveObject)
      .Field("moveLoop", &O::moveLoop)
      .Field("movePingPong", &O::movePingPong)
      .Field("startPosition", &O::startPosition)
      .Field("endPosition", &O::endPosition)
      .Field("moveTime", &O::moveTime)
      .Field("changeSpriteAnim", &O::changeSpriteAnim)
      .Field("loopSpriteAnim", &O::loopSpriteAnim)
      .Field("loopCountAnim", &O::loopCountAnim)
      .Field("spritesList", &O::spritesList)
      .Field("animSpeed", &O::animSpeed)
      .Field("spritesListIndex", &O::spritesListIndex)
      .Field("animationEvent", &O::animationEvent)
      .Field("startingEvent", &O::startingEvent)
      .Field("startingEventDelay", &O::startingEventDelay)
      .Field("startEvent", &O::startEvent)
      .Field("isButton", &O::isButton)
      .Field("onPressedActive", &O::onPressedActive)
      .Field("useAnimation", &O::useAnimation)
      .Field("useChangeColor", &O::useChangeColor)
      .Field("pressedColor", &O::pressedColor)
      .Field("myOwnEvent", &O::myOwnEvent);
}
