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
  // A mouse wheel turned by `delta` notches (x to the right, y away from the person) with the pointer at
  // `position`; the turns of a frame add up.
  void Scroll(Vector2 delta, Vector2 position);
  void BackKey();
  // A key other than the back key went down (Escape goes to BackKey).
  void Key(KeyCode key);

  // The current press ends without a click (it became a drag, say).
  void CancelClick();
  // The current press ends without a click once the pointer has gone more than `pixels` from where it
  // began, up to and including where it is released: a press that the release frame first moves far still
  // counts as a drag.
  void CancelClickBeyond(float pixels);

  // Frame point: applies queued events (one press or release per frame, so none is lost), then sends the
  // pointer hooks.
  void Update();

  bool down() const { return down_; }
  bool held() const { return held_; }
  bool up() const { return up_; }
  bool backKey() const { return back_; }
  // Takes this frame's back key away from the app (something drawn over it used it); for the input point.
  void ConsumeBackKey() { back_ = false; }
  bool keyDown(KeyCode key) const { return (keys_ >> static_cast<unsigned>(key)) & 1u; }
  Vector2 position() const { return position_; }
  bool moved() const { return moved_; }
  Vector2 scrollDelta() const { return scrollDelta_; }
  // Where the current (or just released) press began.
  Vector2 pressPosition() const { return pressOrigin_; }
  GameObject* pressedObject() const { return pressed_.get(); }

 private:
  enum class Kind { Down, Move, Up, Scroll, Back, Key };
  struct Event {
    Kind kind;
    Vector2 position;
    Vector2 delta{};
    KeyCode key = KeyCode::Escape;
  };
  void Dispatch();

  std::deque<Event> queue_;
  Vector2 position_;
  bool held_ = false, down_ = false, up_ = false, moved_ = false, back_ = false;
  Vector2 scrollDelta_;
  unsigned keys_ = 0;  // keys that went down this frame, one bit per KeyCode
  Ref<GameObject> pressed_;
  // The current press: where it began, the farthest the pointer has been from there, and what cancels its click.
  Vector2 pressOrigin_;
  float pressTravel_ = 0;
  float clickLimit_ = -1;  // none
  bool clickCancelled_ = false;
};

}  // namespace engine
