#pragma once
// A story prop's configurable behaviour: scale pulse, turn or swing, a path move, a flip-book, press
// feedback and a tint while held, and three events wired in scene data.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/event/SceneEvent.h"
#include "engine/input/PointerHandler.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "story/Color32.h"

namespace engine {
class Sprite;
}

class ObjectBehaviourScript : public engine::Component, public engine::PointerHandler {
 public:
  // Named, argument-less events; their listeners are wired in scene data.
  class AnimationEvent : public engine::SceneEvent {};
  class StartEvent : public engine::SceneEvent {};
  class MyOwnEvent : public engine::SceneEvent {};

  bool scaleObject = false;
  float maxScale = 1.1f;
  float minScale = 0.9f;
  // The scale the pulse heads for; without the pulse, the rest scale the press effect returns to.
  float currentScale = 1.1f;
  float scaleSpeed = 2.0f;  // fraction of the remaining gap closed per second
  bool rotateObject = false;
  bool isPingPongRotate = false;
  float rotateSpeed = 0.05f;  // degrees per frame; the swing flips its sign
  float maxAngel = 9.5f;
  float minAngel = -11.5f;
  bool moveObject = false;
  bool moveLoop = false;
  bool movePingPong = false;
  engine::Vector3 startPosition{0, 0, 0};
  engine::Vector3 endPosition{0, 0, 0};
  float moveTime = 0.0f;
  bool changeSpriteAnim = false;
  bool loopSpriteAnim = false;
  std::int32_t loopCountAnim = -1;  // extra passes left before animationEvent, when not looping
  std::vector<std::shared_ptr<engine::Sprite>> spritesList;
  float animSpeed = 0.5f;  // seconds per full pass
  std::int32_t spritesListIndex = 0;  // next frame to show
  AnimationEvent animationEvent;
  bool startingEvent = false;
  float startingEventDelay = 0.0f;
  StartEvent startEvent;
  bool isButton = false;
  bool onPressedActive = false;
  bool useAnimation = false;
  bool useChangeColor = false;
  engine::Ref<engine::SpriteRenderer> mySp;
  bool isPressed = false;
  Color32 pressedColor{183, 163, 123, 255};
  MyOwnEvent myOwnEvent;

  // For components that wire the events in code; scene data wires them in this app, so none does yet.
  AnimationEvent& onAnimationEvent() { return animationEvent; }
  const AnimationEvent& onAnimationEvent() const { return animationEvent; }
  void onAnimationEvent(AnimationEvent value) { animationEvent = std::move(value); }
  StartEvent& onStartEvent() { return startEvent; }
  const StartEvent& onStartEvent() const { return startEvent; }
  void onStartEvent(StartEvent value) { startEvent = std::move(value); }
  MyOwnEvent& onMyOwnEvent() { return myOwnEvent; }
  const MyOwnEvent& onMyOwnEvent() const { return myOwnEvent; }
  void onMyOwnEvent(MyOwnEvent value) { myOwnEvent = std::move(value); }

  // Waits startingEventDelay seconds, then fires startEvent.
  engine::Routine StartEventMethod();
  // The flip-book through spritesList from spritesListIndex; fires animationEvent when a non-looping one ends.
  engine::Routine ChangeSpriteAnimation();
  // From the present local position to endPosition in moveTime, then on as moveLoop/movePingPong say.
  engine::Routine TranslateToEndPos();
  // From the present local position to startPosition in moveTime, then on to endPosition again. For a
  // component that starts the prop's moves from outside; the prop's own move is one loop that never calls it.
  engine::Routine TranslateToStartPos();
  // The underlying legs with their end actions (the chain of legs that follows reads the fields above); for
  // a component that starts one leg from outside, none in this app yet.
  engine::Routine TranslationToEndPos(engine::Ref<engine::Transform> target, engine::Vector3 start,
                                      engine::Vector3 end, float duration);
  engine::Routine TranslationToStartPos(engine::Ref<engine::Transform> target, engine::Vector3 start,
                                        engine::Vector3 end, float duration);

  // Starts the pulse, turn, path move and looping flip-book again from the pose the prop began the page in.
  // A flip-book that ends in animationEvent is left alone: pages count that event for their next button.
  void RestartIdleMotion();

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
  void OnPointerClick(const engine::PointerEvent& event) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  enum class Leg { ToEnd, ToStart };
  // The pose and motion state the page began with, taken at Start.
  struct StartPose {
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation{};
    float rotateSpeed = 0.0f;
    std::int32_t loopCountAnim = -1;
  };
  StartPose startPose_;
  engine::RoutineHandle moveRoutine_;
  engine::RoutineHandle flipBookRoutine_;

  engine::Routine PathMove(engine::Ref<engine::Transform> target, engine::Vector3 start, engine::Vector3 end,
                           float duration, Leg leg);
  void Turn();
  void Pulse(float deltaTime);
  void Tint(float deltaTime);
};
