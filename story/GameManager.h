#pragma once
// The page controller of a story scene: navigation between pages, and the timed tweens and per-page moments
// that the props call from their events, plus the page's one drag-and-drop. Navigation is computed from the
// active scene each time; nothing is remembered between pages.
#include <cstdint>
#include <string>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}
class ObjectBehaviourScript;

class GameManager : public engine::Component {
 public:
  // --- Settings: the instant cartoon, one built-in episode per user segment ---
  std::string instantEpisodeUrlA;
  std::int32_t instantEpisodeIdA = 163;
  std::string instantEpisodeUrlB;
  std::int32_t instantEpisodeIdB = 168;

  // --- Drag state (one drag at a time) ---
  engine::Ref<engine::Transform> transformForDrag;  // empty while nothing is dragged
  engine::Vector3 basePosForDrag{};                 // world position where it was picked up
  engine::Vector3 endPosForDrag{};                  // the drop target

  // --- Navigation ---
  void GotoNextLevel();
  void GotoPreviousLevel();
  void RestartScene();
  void GotoLevel(std::string LevelName);
  void QuitApplication();
  void DisableAndEnableObject(engine::GameObject* thisObject);
  // Opens the menu's rating popup; without a menu it brings the menu scene up with it.
  void RateUsButton();
  // Starts the gift cartoon in the cartoon web view, when one runs.
  void showGiftVideo();
  void showRewardedVideo();
  // Forward moves are held back while the rating popup is up in the scenes that carry it.
  static bool ForwardNavigationBlocked();

  // --- Tweens a prop can call directly; each runs as a routine of this controller ---
  void Rotate(engine::Transform* trans);
  void ScaleZeroToOne(engine::Transform* trans);
  void ScaleOneToZero(engine::Transform* trans);
  void ScaleZeroToOneX(engine::Transform* trans);
  void ScaleOneToZeroX(engine::Transform* trans);
  void ScaleZeroToOneY(engine::Transform* trans);
  void ScaleOneToZeroY(engine::Transform* trans);

  // Smooth-step move, then: jump back to `start` if backTobase; show child 0 (and child 3 when there is
  // one) if enableChild.
  engine::Routine TranslationToPos(engine::Ref<engine::Transform> trans, engine::Vector3 start, engine::Vector3 end,
                                   float value, bool backTobase, bool enableChild);
  // Smooth-step scale, and the same way back once if backTobase.
  engine::Routine ScaleTo(engine::Ref<engine::Transform> trans, engine::Vector3 startScale, engine::Vector3 endScale,
                          float value, bool backTobase);
  // Fires the prop's animationEvent after `time` seconds.
  engine::Routine EndAnimWithDelay(engine::Ref<ObjectBehaviourScript> girl, float time);

  // --- Page moments ---
  void Scene01_MoveBird(engine::Transform* trans);
  void Scene01_MoveRabbit(engine::Transform* trans);
  void Scene02_ScaleGrandma(engine::Transform* trans);
  void Scene03_RotateSpoon(engine::Transform* trans);
  engine::Routine Scene03_RotationAndBack(engine::Ref<engine::Transform> trans, float degree, bool backTime);
  void Scene03_DragItem(engine::Transform* trans);
  void Scene03_ScaleBasket(engine::Transform* trans);
  void Scene05_FrogJump(engine::Transform* trans);
  engine::Routine Scene05_TranslationFrog(engine::Ref<engine::Transform> trans, engine::Vector3 start,
                                          engine::Vector3 end, float value, bool firstTime);
  engine::Routine Scene05_RotationFrog(engine::Ref<engine::Transform> trans);
  void Scene06_GirlAnim(ObjectBehaviourScript* girl);
  void Scene06_MoveWolf(engine::Transform* trans);
  engine::Routine Scene06_RotationWolfHead(engine::Ref<engine::Transform> trans);
  void Scene14_GrandmaHands(engine::Transform* trans);
  engine::Routine Scene14_GrandmaHandsRotate(engine::Ref<engine::Transform> trans, bool firstTime);

 protected:
  void Awake() override;
  // The drag follows the pointer after every prop has had its Update.
  void LateUpdate() override;
};
