#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/object/GameObject.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Puts the child's left edge at `left`; returns where the next one starts.
float Place(const Transform& child, float left, float spacing) {
  auto* rt = child.gameObject()->GetComponent<RectTransform>();
  if (!rt) return left;
  rt->anchoredPosition.x = left + rt->sizeDelta.x * rt->pivot.x;
  return left + rt->sizeDelta.x + spacing;
}

}  // namespace

void HorizontalLayoutGroup::Arrange() {
  placed_.clear();
  nextLeft_ = paddingLeft;
  for (const Transform* child : transform()->children()) {
    nextLeft_ = Place(*child, nextLeft_, spacing);
    placed_.push_back(child);
  }
}

void HorizontalLayoutGroup::OnTransformChildrenChanged() {
  // Lists grow one entry at a time: placing only the newcomer keeps a long list linear. Every addition
  // comes here, and anything else (a removal) leaves fewer children than placed, so the check is enough.
  const auto& children = transform()->children();
  const size_t n = children.size();
  if (n == placed_.size() + 1 && (placed_.empty() || children[n - 2] == placed_.back())) {
    nextLeft_ = Place(*children.back(), nextLeft_, spacing);
    placed_.push_back(children.back());
    return;
  }
  Arrange();
}

void RegisterHorizontalLayoutGroup(scenefile::Registry& r) {
  r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup")
      .Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
      .Field("spacing", &HorizontalLayoutGroup::spacing)
      .Method("Arrange", &HorizontalLayoutGroup::Arrange);
}

}  // namespace engine
