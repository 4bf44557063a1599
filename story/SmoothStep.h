#pragma once
// The story's three timed interpolations, as step routines to await from a component's routine. Each sets
// its value once a frame and ends on the frame after the one that reached the end value, so whatever the
// caller does next happens one frame after arrival. A target destroyed on the way ends it early.
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace story {

// Local position from `start` to `end` in `seconds`, eased 3s^2 - 2s^3.
engine::Routine SmoothStepMove(engine::Ref<engine::Transform> target, engine::Vector3 start, engine::Vector3 end,
                               float seconds);

// Local scale, the same way.
engine::Routine SmoothStepScale(engine::Ref<engine::Transform> target, engine::Vector3 start, engine::Vector3 end,
                                float seconds);

// World rotation from what it is now to that followed by `degrees` about z, along the shorter arc, in
// 1 / rate seconds.
engine::Routine TimedTurn(engine::Ref<engine::Transform> target, float degrees, float rate);

// 3s^2 - 2s^3 of s clamped to [0, 1].
float SmoothStep01(float s);

}  // namespace story
