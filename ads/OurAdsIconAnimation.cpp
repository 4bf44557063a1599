/*
 * Rocks and pulses an icon a little in each LateUpdate, reversing the rotation or switching the
 * target scale when a limit is passed.
 */
#include "ads/OurAdsIconAnimation.h"

#include <algorithm>

#include "engine/object/Transform.h"
#include "engine/time/Time.h"
#include "engine/scenefile/Registry.h"
#include "ads/CrossAdsRegistrations.h"

namespace advertising {

void OurAdsIconAnimation::Awake() {
  currentScale = 1.1f;
  transform()->SetLocalScale({1.1f, 1.1f, 1.1f});
}

void OurAdsIconAnimation::LateUpdate() {
  engine::Transform& t = *transform();
  t.Rotate(rotateSpeed);
  // Read in [0, 360), so the lower bound is never met: an upright icon rocks between about -0.2 and 9.6.
  const float angle = t.localEulerAngles().z;
  if (angle > 9.5f || angle < -11.5f) rotateSpeed = -rotateSpeed;

  // Capped at 1 so a long frame lands on the target instead of beyond it: 0.5 s would give 1.5.
  const float step = std::min(1.0f, 3.0f * engine::Time::deltaTime());
  const engine::Vector3 s = t.localScale();
  auto toward = [&](float v) { return v + (currentScale - v) * step; };
  t.SetLocalScale({toward(s.x), toward(s.y), toward(s.z)});
  const float x = t.localScale().x;
  // The targets 0.9 and 1.1 lie outside these limits because easing only creeps towards its target
  // and might never reach it.
  if (x >= 1.05f) currentScale = 0.9f;
  else if (x <= 0.95f) currentScale = 1.1f;
}

}  // namespace advertising

void RegisterOurAdsIconAnimation(engine::scenefile::Registry& r) {
  using advertising::OurAdsIconAnimation;
  r.Register<OurAdsIconAnimation>("OurAdsIconAnimation").Field("rotateSpeed", &OurAdsIconAnimation::rotateSpeed);
}
