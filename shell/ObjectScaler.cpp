/*
 * Starts one endless tween at scene start; `Scale` multiplies a unit vector, so all axes pulse
 * equally.
 */
#include "shell/ObjectScaler.h"

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"

void ObjectScaler::Start() {
  engine::Tweens::Scale(*gameObject(), engine::Vector3::one() * Scale, 0.4f).SetLoops(-1, engine::LoopType::PingPong);
}
