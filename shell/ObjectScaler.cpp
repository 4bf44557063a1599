/*
 * Starts a single tween in Start and leaves it running: -1 loops means no end, and PingPong plays
 * every second pass backwards, so a full pulse takes 0.8 s.
 */
#include "shell/ObjectScaler.h"

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void ObjectScaler::Start() {
  engine::Tweens::Scale(*gameObject(), engine::Vector3::one() * Scale, 0.4f).SetLoops(-1, engine::LoopType::PingPong);
}

void RegisterObjectScaler(engine::scenefile::Registry& r) {
  r.Register<ObjectScaler>("ObjectScaler").Field("Scale", &ObjectScaler::Scale);
}

}  // namespace shell
