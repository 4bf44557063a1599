/*
 * Queues raw events as they arrive and settles them once a frame into flags, a position and
 * pointer hooks. Update clears the per-frame flags, applies events in arrival order until a second
 * press or release turns up, then calls Dispatch, which finds the object under a press and sends
 * it the down, up and click hooks. The static Input functions only read the state of the running
 * engine's InputSystem, so what they return stays the same until the next Update, apart from a
 * consumed back key.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/input/PointerHandler.h"
#include "engine/input/PointerRaycast.h"
#include "engine/object/Component.h"
#include "engine/object/World.h"

namespace engine {

void InputSystem::PointerDown(Vector2 position) { queue_.push_back({Kind::Down, position, {}}); }
void InputSystem::PointerMove(Vector2 position) { queue_.push_back({Kind::Move, position, {}}); }
void InputSystem::PointerUp(Vector2 position) { queue_.push_back({Kind::Up, position, {}}); }
void InputSystem::BackKey() { queue_.push_back({Kind::Back, {}, {}}); }
void InputSystem::Key(KeyCode key) {
  if (key == KeyCode::Escape) return BackKey();
  constexpr size_t kMaxQueued = 256;  // a stuck key or a flood from outside cannot grow the queue without end
  if (queue_.size() < kMaxQueued) queue_.push_back({Kind::Key, {}, {}, key});
}

void InputSystem::Scroll(Vector2 delta, Vector2 position) {
  // A wheel gives a few notches at a time; anything far beyond that (or not a number) is not a wheel.
  constexpr float kMaxNotches = 100;
  if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
  delta = {std::clamp(delta.x, -kMaxNotches, kMaxNotches), std::clamp(delta.y, -kMaxNotches, kMaxNotches)};
  queue_.push_back({Kind::Scroll, position, delta});
}

// Has no effect without a press, and the next press clears the flag again.
void InputSystem::CancelClick() {
  if (held_) clickCancelled_ = true;
}

void InputSystem::CancelClickBeyond(float pixels) {
  // When several callers set a limit, the smallest one holds: 20 and then 10 gives 10. A negative
  // clickLimit_ means none has been set yet.
  if (held_) clickLimit_ = clickLimit_ < 0 ? pixels : std::min(clickLimit_, pixels);
}

void InputSystem::Update() {
  // Only what belongs to one frame is reset; held_, position_ and the data of the press carry
  // over.
  down_ = up_ = moved_ = back_ = false;
  keys_ = 0;
  scrollDelta_ = {};
  bool buttonChanged = false;
  while (!queue_.empty()) {
    const Event e = queue_.front();
    // A Down while already held, or an Up while not held, changes no button state and only moves
    // the pointer.
    const bool changes = (e.kind == Kind::Down && !held_) || (e.kind == Kind::Up && held_);
    // With Down and Up queued together, this frame shows down and the next one up. Everything
    // behind the waiting event waits too, keys included, so the order of events is kept.
    if (changes && buttonChanged) break;  // the next press or release shows in the next frame
    queue_.pop_front();
    switch (e.kind) {
      case Kind::Back: back_ = true; break;
      case Kind::Key: keys_ |= 1u << static_cast<unsigned>(e.key); break;
      case Kind::Scroll:
        scrollDelta_ = {scrollDelta_.x + e.delta.x, scrollDelta_.y + e.delta.y};
        [[fallthrough]];
      case Kind::Move:
        moved_ = moved_ || !(e.position == position_);
        position_ = e.position;
        break;
      case Kind::Down:
      case Kind::Up:
        moved_ = moved_ || !(e.position == position_);
        position_ = e.position;
        if (!changes) break;
        buttonChanged = true;
        held_ = e.kind == Kind::Down;
        (held_ ? down_ : up_) = true;
        if (held_) {
          // The press data is reset before Dispatch runs, so an OnPointerDown hook can already
          // call CancelClickBeyond or CancelClick for this press.
          pressOrigin_ = position_;
          pressTravel_ = 0;
          clickLimit_ = -1;
          clickCancelled_ = false;
        }
        break;
    }
    // held_ is already false when the release is applied, so the second condition adds the release
    // point. A press at (0, 0) released at (30, 40) has travelled 50 and is a drag under a limit
    // of 20, even without a Move between.
    if (held_ || (changes && e.kind == Kind::Up)) {
      const float dx = position_.x - pressOrigin_.x, dy = position_.y - pressOrigin_.y;
      pressTravel_ = std::max(pressTravel_, std::sqrt(dx * dx + dy * dy));
    }
  }
  Dispatch();
}

namespace {
// Calls one hook on each PointerHandler component of the target. Whether a component is active is
// asked just before its own call, so one that an earlier handler disabled is skipped.
template <class Hook>
void SendTo(GameObject& target, const char* name, const PointerEvent& event, Hook hook) {
  World& world = Engine::Current().world();
  for (Component* c : target.GetComponents<Component>()) {
    auto* handler = dynamic_cast<PointerHandler*>(c);
    if (!handler || !c->isActiveAndEnabled()) continue;
    world.CallHook(*c, name, [&] { (handler->*hook)(event); });
  }
}
}  // namespace

// The object hit on the press is remembered in pressed_ and also gets the release, wherever the
// pointer is by then. A click additionally needs the release point to hit that same object.
void InputSystem::Dispatch() {
  const PointerEvent event{position_, 0};
  if (down_) {
    pressed_ = RaycastPointer(position_).target;
    if (GameObject* target = pressed_.get()) SendTo(*target, "OnPointerDown", event, &PointerHandler::OnPointerDown);
  }
  if (up_) {
    GameObject* target = pressed_.get();
    // Cleared before the hooks run, so pressedObject() is already null inside OnPointerUp and
    // OnPointerClick.
    pressed_ = nullptr;
    if (!target) return;
    SendTo(*target, "OnPointerUp", event, &PointerHandler::OnPointerUp);
    const bool dragged = clickCancelled_ || (clickLimit_ >= 0 && pressTravel_ > clickLimit_);
    // OnPointerUp has just run and may have destroyed the target or put something over it, hence
    // the alive test and the fresh raycast.
    if (!dragged && target->alive() && RaycastPointer(position_).target == target)
      SendTo(*target, "OnPointerClick", event, &PointerHandler::OnPointerClick);
  }
}

// --- Facade -------------------------------------------------------------------------------------------------

namespace {
const InputSystem& State() { return Engine::Current().input(); }
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && State().down(); }
bool Input::GetMouseButton(int button) { return button == 0 && State().held(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().up(); }
Vector2 Input::scrollDelta() { return State().scrollDelta(); }
Vector3 Input::mousePosition() { return {State().position().x, State().position().y, 0}; }
// The release frame still counts as one touch, so that its Ended phase can be read.
int Input::touchCount() { return State().held() || State().up() ? 1 : 0; }

Touch Input::GetTouch(int index) {
  const InputSystem& s = State();
  if (index != 0 || !(s.held() || s.up())) return {};
  // Began and Ended are tested before Moved, because a press or release often comes with a new
  // position in the same frame.
  TouchPhase phase = s.down() ? TouchPhase::Began
                     : s.up() ? TouchPhase::Ended
                     : s.moved() ? TouchPhase::Moved
                                 : TouchPhase::Stationary;
  return {0, s.position(), phase};
}

bool Input::GetKeyDown(KeyCode key) {
  // Escape has its own flag instead of a bit in keys_, which lets ConsumeBackKey hide it from this
  // function.
  return key == KeyCode::Escape ? State().backKey() : State().keyDown(key);
}

}  // namespace engine
