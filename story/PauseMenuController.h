#pragma once
// The sliding pause menu: restart the page or the whole story, and slide its panel open or closed.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {
class Transform;
}

class PauseMenuController : public engine::Component {
 public:
  // Rest positions of the panel (world units); a slide only starts from one of them.
  static constexpr engine::Vector3 kClosedPosition{-10.25f, 4.0f, -2.0f};
  static constexpr engine::Vector3 kOpenPosition{-8.0f, 4.0f, -2.0f};
  // How close the panel must be to a rest position to count as resting there.
  static constexpr float kRestTolerance = 0.01f;
  static constexpr float kSlideSeconds = 0.3f;

  // Loads the active scene again.
  void RestartScene();
  // Back to the story's home (build index 1), with a full-screen ad when the ad mediator runs.
  void RestartGame();
  // Slides the panel to the other rest position; ignored while it is between them.
  void PauseMenuClicked(engine::Transform* thisTransform);
};
