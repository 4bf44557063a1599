#pragma once
// Keyboard use of the app: Tab (Shift+Tab back) and the arrow keys move a focus over every control a tap
// would reach right now (so an overlay that covers the app limits it to its own controls); Enter or Space
// presses the focused control as a tap at its point would, through the pointer dispatch; M mutes all sound.
// Controls come in reading order for Persian: top to bottom, right to left in a row; Left and Down go on,
// Right and Up go back. A pointer press hides the focus. Run Update once a frame after input (the player
// and tests add it at the engine's input point); state starts fresh with each app run.
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

struct FocusControl {
  GameObject* object = nullptr;  // the object that takes the tap
  Vector2 point;                 // where a tap reaches it, screen pixels (origin bottom left)
  Rect rect;                     // its extent on screen, for the ring
};

class KeyboardFocus {
 public:
  static void Update();
  // The controls a tap would reach now, in focus order.
  static std::vector<FocusControl> Controls();
  static GameObject* focused();
  // Where the window draws the focus ring (screen pixels, origin bottom left); none without a focus.
  static std::optional<Rect> ringRect();
};

}  // namespace engine
