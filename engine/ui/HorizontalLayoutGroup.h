#pragma once
// Lines its children's UI rectangles up from left to right: the first one's left edge `paddingLeft` from the
// container's anchor point, then `spacing` between neighbours. Only the horizontal position is set; each
// child keeps its own anchors, size and vertical position. A child is placed as it joins, so its position
// is right in the very frame it was made.
#include <vector>

#include "engine/object/Component.h"

namespace engine {

class Transform;

class HorizontalLayoutGroup : public Component {
 public:
  float paddingLeft = 0;
  float spacing = 0;

  // Places every child again (after a child's size changed, say).
  void Arrange();

 protected:
  void Awake() override { Arrange(); }
  void OnTransformChildrenChanged() override;

 private:
  // The children in the order they were placed, and where the next one starts.
  std::vector<const Transform*> placed_;
  float nextLeft_ = 0;
};

}  // namespace engine
