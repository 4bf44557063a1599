#pragma once
// Pointer and key state for the current frame, settled once a frame at the input point. The desktop mouse
// (or the first finger) is pointer 0 and also reads as the first touch. Positions are screen pixels with
// the origin at the bottom left.
#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  TouchPhase phase = TouchPhase::Began;
};

// Escape is the back key. BackTab is Tab with Shift held.
enum class KeyCode { Escape, Tab, BackTab, LeftArrow, RightArrow, UpArrow, DownArrow, Return, Space, F11, M };

class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  // Mouse wheel notches turned this frame: x to the right, y away from the person.
  static Vector2 scrollDelta();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(KeyCode key);
};

}  // namespace engine
