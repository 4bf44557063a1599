/*
 * Reads, places, slides and copies UI elements for the promotion displays, and looks up scene
 * flags. LocalXY and SetLocalXY pick the same coordinates, the RectTransform's when there is one,
 * so a slide can read its start with one and write its steps with the other. SlideTo adds a
 * SlideProperty to the running engine's tweens under the object's id. The helpers that take a
 * pointer accept null, so lookups can be chained and tested once at the end.
 */
#include "ads/CrossAdsUi.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace advertising::ui {

using engine::GameObject;
using engine::Vector2;

Vector2 LocalXY(const GameObject& object) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) return rect->anchoredPosition;
  const engine::Vector3 p = object.transform().localPosition();
  return {p.x, p.y};
}

void SetLocalXY(GameObject& object, Vector2 xy) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition = xy;
    return;
  }
  // The current z is read first and written back, so only x and y change.
  engine::Vector3 p = object.transform().localPosition();
  object.transform().SetLocalPosition({xy.x, xy.y, p.z});
}

namespace {
class SlideProperty final : public engine::TweenProperty {
 public:
  SlideProperty(GameObject& object, Vector2 to) : object_(&object), to_(to) {}
  // The start is read here and not in the constructor, so the slide leaves from where the element
  // is when the tween begins.
  void Begin() override {
    if (GameObject* o = object_.get()) from_ = LocalXY(*o);
  }
  void Apply(float p) override {
    // The element may be destroyed between two steps, so the Ref is resolved at each one.
    GameObject* o = object_.get();
    if (!o) return;
    // At p = 1 the target is used as it is, so rounding cannot leave the element slightly off.
    // Before that, a move from 100 to 300 at p = 0.25 gives 150.
    SetLocalXY(*o, p == 1.0f ? to_ : Vector2{from_.x + (to_.x - from_.x) * p, from_.y + (to_.y - from_.y) * p});
  }

 private:
  engine::Ref<GameObject> object_;
  Vector2 from_{}, to_;
};
}  // namespace

engine::TweenHandle SlideTo(GameObject& object, Vector2 to, float seconds) {
  return engine::Engine::Current().tweens().Add(object.id(), std::make_unique<SlideProperty>(object, to), seconds);
}

void SetSide(GameObject& object, float side) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->sizeDelta = {side, side};
}

engine::Image* PictureOf(GameObject* object) { return object ? object->GetComponent<engine::Image>() : nullptr; }

engine::Button* ButtonOf(GameObject* object) { return object ? object->GetComponent<engine::Button>() : nullptr; }

GameObject* ChildObject(GameObject* object, int index) {
  if (!object || index < 0 || index >= object->transform().childCount()) return nullptr;
  return object->transform().GetChild(index)->gameObject();
}

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

GameObject* CopyUiObject(const GameObject& source, engine::Transform& parent) {
  GameObject* copy = GameObject::Create(source.name());
  copy->transform().SetParent(&parent, false);
  // The local position, rotation and scale are relative to the parent, so they are set after
  // parenting.
  copy->transform().SetLocalPosition(source.transform().localPosition());
  copy->transform().SetLocalRotation(source.transform().localRotation());
  copy->transform().SetLocalScale(source.transform().localScale());
  if (auto* rect = source.GetComponent<engine::RectTransform>()) {
    copy->AddComponent<engine::RectTransform>([&](engine::RectTransform& r) {
      r.anchorMin = rect->anchorMin;
      r.anchorMax = rect->anchorMax;
      r.pivot = rect->pivot;
      r.anchoredPosition = rect->anchoredPosition;
      r.sizeDelta = rect->sizeDelta;
    });
  }
  if (auto* image = source.GetComponent<engine::Image>()) {
    copy->AddComponent<engine::Image>([&](engine::Image& i) {
      i.sprite = image->sprite;
      i.color = image->color;
      i.raycastTarget = image->raycastTarget;
    });
  }
  if (auto* button = source.GetComponent<engine::Button>())
    copy->AddComponent<engine::Button>([&](engine::Button& b) { b.interactable = button->interactable; });
  for (engine::Transform* child : source.transform().children()) CopyUiObject(*child->gameObject(), copy->transform());
  // Set last, when the copy already has its components and children.
  copy->SetActive(source.activeSelf());
  return copy;
}

bool SceneFlagShows(std::string_view flags, int buildIndex) {
  if (buildIndex < 0) return false;
  int index = 0;
  size_t start = 0;
  // For "1#0#1" and build index 1, the first pass finds '#' at 1 and moves start to 2; the second
  // reads "0" and hides. Index 2 reads the last "1" and shows, and index 3 runs out of entries and
  // hides.
  while (true) {
    const size_t end = flags.find('#', start);
    if (index == buildIndex) return flags.substr(start, end == std::string_view::npos ? end : end - start) == "1";
    if (end == std::string_view::npos) return false;
    // After a trailing '#' start equals the text's size, which find and substr accept; the entry
    // is then empty and hides.
    start = end + 1;
    ++index;
  }
}

}  // namespace advertising::ui
