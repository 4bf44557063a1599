/*
 * Makes one pressable picture under a given parent: a rect transform placed at its resting
 * position, then an image and a button.
 */
#include "tests/ads/CrossAdsFixture.h"

namespace cross_test {

engine::GameObject* AddPicture(engine::Transform& parent, const std::string& name, engine::Vector2 at) {
  engine::GameObject* o = engine::GameObject::Create(name);
  o->transform().SetParent(&parent, false);
  o->AddComponent<engine::RectTransform>([&](engine::RectTransform& r) { r.anchoredPosition = at; });
  o->AddComponent<engine::Image>();
  o->AddComponent<engine::Button>();
  return o;
}

}  // namespace cross_test
