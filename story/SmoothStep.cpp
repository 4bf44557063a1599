/*
 * Moves, scales or turns a transform over several frames by raising a progress value t from 0 to
 * 1. Position and scale share Ease, which shapes t with SmoothStep01, while TimedTurn passes t to
 * Slerp unshaped. Both hold the target through a Ref and fetch it again every frame, since it may
 * vanish between frames.
 */
#include "story/SmoothStep.h"

#include <algorithm>
#include <limits>

#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"

namespace story {

using engine::NextFrame;
using engine::Quaternion;
using engine::Ref;
using engine::Routine;
using engine::Transform;
using engine::Vector3;

namespace {

// Progress after this frame. A zero duration arrives at once, even on a paused clock (0 x infinity).
float Advance(float t, float rate) {
  if (rate == std::numeric_limits<float>::infinity()) return 1.0f;
  return t + engine::Time::deltaTime() * rate;
}

// Progress per second: 0.5 s gives 2. Zero or negative durations give infinity, which Advance
// treats as immediate arrival.
float RateOf(float seconds) { return seconds > 0 ? 1.0f / seconds : std::numeric_limits<float>::infinity(); }

enum class Channel { Position, Scale };

Routine Ease(Ref<Transform> target, Vector3 start, Vector3 end, float seconds, Channel channel) {
  const float rate = RateOf(seconds);
  float t = 0;
  while (t < 1) {
    Transform* tr = target.get();
    if (!tr) co_return;
    t = Advance(t, rate);
    const Vector3 v = start + (end - start) * SmoothStep01(t);
    // The last step writes `end` itself, so rounding in the interpolation cannot leave the target
    // slightly off.
    if (channel == Channel::Position) tr->SetLocalPosition(t >= 1 ? end : v);
    else tr->SetLocalScale(t >= 1 ? end : v);
    co_await NextFrame{};
  }
}

}  // namespace

float SmoothStep01(float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  // Slow at both ends: 0.25 gives 0.15625, 0.5 gives 0.5 and 0.75 gives 0.84375.
  return s * s * (3 - 2 * s);
}

Routine SmoothStepMove(Ref<Transform> target, Vector3 start, Vector3 end, float seconds) {
  return Ease(target, start, end, seconds, Channel::Position);
}

Routine SmoothStepScale(Ref<Transform> target, Vector3 start, Vector3 end, float seconds) {
  return Ease(target, start, end, seconds, Channel::Scale);
}

Routine TimedTurn(Ref<Transform> target, float degrees, float rate) {
  Transform* tr = target.get();
  if (!tr) co_return;
  const Quaternion from = tr->rotation();
  const Quaternion to = from * Quaternion::AngleAxis(degrees, {0, 0, 1});
  // Written as a negated test so that NaN, like zero and negative rates, turns at once instead of
  // looping without end.
  if (!(rate > 0)) rate = std::numeric_limits<float>::infinity();
  float t = 0;
  while (t < 1) {
    if (!(tr = target.get())) co_return;
    t = Advance(t, rate);
    tr->SetRotation(Quaternion::Slerp(from, to, t));
    co_await NextFrame{};
  }
}

}  // namespace story
