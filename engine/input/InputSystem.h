#pragma once
// Receives raw pointer and key events (from the window, or from tests) and turns them into per-frame state
// and pointer hooks at the input point of the frame.
#include <deque>

#include "engine/input/Input.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;

class InputSystem {
 public:
  void PointerDown(Vector2 position);
  void PointerMove(Vector2 position);
  void PointerUp(Vector2 position);
  void BackKey();

  // Frame point: applies queued events (one press or release per frame, so none is lost), then sends the
  // pointer hooks.
  void Update();

  bool down() const { return down_; }
  bool held() const { return held_; }
  bool up() const { return up_; }
  bool backKey() const { return back_; }
  Vector2 position() const { return position_; }
  bool moved() const { return moved_; }
  GameObject* pressedObject() const { return pressed_.get(); }

 private:
  enum class Kind { Down, Move, Up, Back };
  struct Event {
    Kind kind;
    Vector2 position;
  };
  void Dispatch();

  std::deque<Event> queue_;
  Vector2 position_;
  bool held_ = false, down_ = false, up_ = false, moved_ = false, back_ = false;
  Ref<GameObject> pressed_;
};

}  // namespace engine
