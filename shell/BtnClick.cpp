/*
 * Tweens the control to 0.85 on press and back to 1 on release, each over 0.1 s. Both targets are
 * absolute scales, so repeated presses do not add up.
 */
#include "shell/BtnClick.h"

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void BtnClick::onPointerDown() { engine::Tweens::Scale(*gameObject(), engine::Vector3::one() * 0.85f, 0.1f); }

void BtnClick::onPointerUp() { engine::Tweens::Scale(*gameObject(), engine::Vector3::one(), 0.1f); }

void RegisterBtnClick(engine::scenefile::Registry& r) {
  r.Register<BtnClick>("BtnClick").Method("onPointerDown", &BtnClick::onPointerDown).Method("onPointerUp", &BtnClick::onPointerUp);
}

}  // namespace shell
