#pragma once
// Tweens: a property of a target object moving to a value over seconds of game time. A tween belongs to
// its target object and dies with it. Setters chain on the returned handle:
//
//   Tweens::Scale(*gameObject(), Vector3::one() * 1.2f, 0.4f).SetLoops(-1, LoopType::PingPong);
//
// Timing: a tween created in a frame starts from the values its target has in that frame and ends in the
// first frame whose game time is at least its duration (plus delay) past the creation frame's time, set
// exactly on the end value; OnComplete runs once, right after. Tweens keep running on inactive objects.
#include <cstdint>
#include <functional>

#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class Image;
class CanvasGroup;

enum class LoopType {
  Restart,   // each loop plays from the start value to the end value
  PingPong,  // each loop plays out to the end value and back to the start value
};

enum class Axis { X, Y, Z };
enum class Space { World, Local };

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : id_(id) {}

  TweenHandle& SetEase(Ease ease);
  // count: number of loops, -1 for forever. The default is one loop of Restart.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  TweenHandle& SetDelay(float seconds);
  // Follow unscaled time instead of game time.
  TweenHandle& SetUnscaled(bool unscaled = true);
  TweenHandle& OnComplete(std::function<void()> fn);
  // Stops without completing (OnComplete does not run).
  void Kill();
  bool IsActive() const;
  uint64_t id() const { return id_; }

 private:
  uint64_t id_ = 0;
};

namespace Tweens {
TweenHandle Scale(GameObject& target, Vector3 to, float seconds);
TweenHandle Move(GameObject& target, Vector3 to, float seconds, Space space = Space::World);
TweenHandle MoveAxis(GameObject& target, Axis axis, float to, float seconds, Space space = Space::World);
TweenHandle Fade(Image& image, float toAlpha, float seconds);
TweenHandle Fade(CanvasGroup& group, float toAlpha, float seconds);
// Calls fn after `seconds` of game time, unless `owner` is destroyed first.
TweenHandle DelayedCall(GameObject& owner, float seconds, std::function<void()> fn);
// Stops every tween of the target without completing them.
void Kill(GameObject& target);
bool IsTweening(const GameObject& target);
}  // namespace Tweens

}  // namespace engine
