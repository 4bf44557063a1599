/*
 * Lets keys walk through whatever a tap could reach at the moment and tap the chosen one. Update
 * reads the key flags settled by InputSystem::Update, asks Controls for the reachable objects,
 * moves the focus among them and stores the ring to draw. A press is not sent to the object
 * directly but queued as pointer events, so it takes the same path as a finger. The focus, the
 * ring and the last order live in g_focus, which focused() and ringRect() read. Update should run
 * once per input update, since a second run would see the same keys and step again.
 */
#include "engine/input/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/AppStatic.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerRaycast.h"
#include "engine/media/AudioChannel.h"
#include "engine/object/FindObjects.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The pointers in `order` may outlive their objects, so they are only compared as addresses and
// must not be dereferenced.
struct FocusState {
  Ref<GameObject> focused;
  std::optional<Rect> ring;
  // The order of the last step: kept while the same controls are there, so props moving across a row do
  // not reshuffle it under the keys.
  std::vector<GameObject*> order;
};
AppStatic<FocusState> g_focus;

// Rows closer than this (screen pixels) read as one row.
constexpr float kRowTolerance = 40;
// Controls found after this many are left out; graphics are offered before colliders.
constexpr size_t kMaxControls = 512;

// True for the object itself as well as for anything below it in the hierarchy.
bool Within(const GameObject& inner, const GameObject& outer) {
  for (const Transform* t = &inner.transform(); t; t = t->parent())
    if (t->gameObject() == &outer) return true;
  return false;
}

// The screen extent of a 2D collider through the main camera (its bounding box).
std::optional<Rect> ColliderRect(const Collider2D& c, const Camera& camera) {
  const Transform& t = c.gameObject()->transform();
  // A collider that is neither box nor circle is taken as a square of one unit around its offset.
  Vector2 half{0.5f, 0.5f};
  if (auto* box = dynamic_cast<const BoxCollider2D*>(&c)) half = {box->size.x / 2, box->size.y / 2};
  else if (auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) half = {circle->radius, circle->radius};
  const Vector3 a = camera.WorldToScreenPoint(t.TransformPoint({c.offset.x - half.x, c.offset.y - half.y, 0}));
  const Vector3 b = camera.WorldToScreenPoint(t.TransformPoint({c.offset.x + half.x, c.offset.y + half.y, 0}));
  // A mirrored transform can swap the two corners, so the lower left is taken per axis and the
  // size made positive.
  return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Tries a tap at `point` and lists the object that would take it, which may be a parent of the
// candidate. Two graphics of one button, say its background and its label, thus give a single
// entry, with the point and extent of whichever was offered first.
void Offer(GameObject& candidate, Vector2 point, Rect rect, std::vector<FocusControl>& out) {
  // Off the screen nothing covers it, and no finger reaches it.
  if (point.x < 0 || point.y < 0 || point.x >= static_cast<float>(Screen::width()) ||
      point.y >= static_cast<float>(Screen::height()))
    return;
  const PointerHit hit = RaycastPointer(point);
  if (!hit.target || !Within(candidate, *hit.target)) return;  // covered, or nothing takes the tap
  for (const FocusControl& c : out)
    if (c.object == hit.target) return;
  if (out.size() < kMaxControls) out.push_back({hit.target, point, rect});
}

}  // namespace

std::vector<FocusControl> KeyboardFocus::Controls() {
  std::vector<FocusControl> out;
  for (Graphic* g : FindObjectsOfType<Graphic>()) {
    if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
    auto* rt = g->gameObject()->GetComponent<RectTransform>();
    if (!rt || !rt->canvas()) continue;
    const Rect r = rt->GetScreenRect();
    if (r.width <= 0 || r.height <= 0) continue;
    Offer(*g->gameObject(), r.center(), r, out);
  }
  // Without a main camera a collider has no place on the screen, so only the graphics are listed.
  if (const Camera* camera = Camera::main()) {
    for (Collider2D* c : FindObjectsOfType<Collider2D>()) {
      if (!c->isActiveAndEnabled()) continue;
      const auto r = ColliderRect(*c, *camera);
      const Vector3 p = camera->WorldToScreenPoint(c->gameObject()->transform().TransformPoint({c->offset.x, c->offset.y, 0}));
      if (r) Offer(*c->gameObject(), {p.x, p.y}, *r, out);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const FocusControl& a, const FocusControl& b) {
    if (std::fabs(a.point.y - b.point.y) > kRowTolerance) return a.point.y > b.point.y;  // top first
    return a.point.x > b.point.x;                                                         // then right to left
  });
  return out;
}

GameObject* KeyboardFocus::focused() { return g_focus->focused.get(); }
std::optional<Rect> KeyboardFocus::ringRect() { return g_focus->ring; }

void KeyboardFocus::Update() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  InputSystem& input = engine->input();
  FocusState& state = g_focus.get();
  if (input.down()) state.focused = nullptr;  // a finger or the mouse took over
  // Handled before the early return below, so muting works with nothing focused.
  if (input.keyDown(KeyCode::M)) AudioChannels::SetAllMuted(!AudioChannels::allMuted());

  // Rows run right to left, which is why the left arrow goes forward and the right arrow back. If
  // keys of both directions went down in one frame, forward wins.
  const int step = input.keyDown(KeyCode::Tab) || input.keyDown(KeyCode::LeftArrow) || input.keyDown(KeyCode::DownArrow)
                       ? 1
                   : input.keyDown(KeyCode::BackTab) || input.keyDown(KeyCode::RightArrow) || input.keyDown(KeyCode::UpArrow)
                       ? -1
                       : 0;
  const bool press = input.keyDown(KeyCode::Return) || input.keyDown(KeyCode::Space);
  // Leaves before Controls, which casts a ray for each candidate on the screen, when there is
  // neither a key to act on nor a ring to keep up to date.
  if (!step && !press && !state.focused) {
    state.ring.reset();
    return;
  }
  std::vector<FocusControl> controls = Controls();
  std::vector<GameObject*> now;
  for (const FocusControl& c : controls) now.push_back(c.object);
  // Sorted copies compare which objects are there, regardless of their order.
  std::vector<GameObject*> sortedNow = now, sortedOrder = state.order;
  std::sort(sortedNow.begin(), sortedNow.end());
  std::sort(sortedOrder.begin(), sortedOrder.end());
  if (sortedNow == sortedOrder) {
    std::vector<FocusControl> kept;
    for (GameObject* o : state.order)
      kept.push_back(*std::find_if(controls.begin(), controls.end(), [o](const FocusControl& c) { return c.object == o; }));
    controls = std::move(kept);
  } else {
    state.order = std::move(now);
  }
  const auto at = std::find_if(controls.begin(), controls.end(),
                               [&](const FocusControl& c) { return c.object == state.focused.get(); });
  std::optional<size_t> index;
  if (at != controls.end()) index = static_cast<size_t>(at - controls.begin());
  if (step && !controls.empty()) {
    const auto n = static_cast<long>(controls.size());
    // Without a focus the start lies just outside the list. With n = 3, a forward step goes from
    // -1 to 0 and a backward step from 3 to 2.
    const long from = index ? static_cast<long>(*index) : (step > 0 ? -1 : n);
    // Adding n before the second % keeps the result from going negative: back from 0 with n = 3
    // gives -1, then 2.
    index = static_cast<size_t>(((from + step) % n + n) % n);
    state.focused = controls[*index].object;
  }
  // Also reached when Return or Space goes down with nothing focused, so that press taps nothing.
  if (!index) {
    state.focused = nullptr;  // it went away
    state.ring.reset();
    return;
  }
  const FocusControl& c = controls[*index];
  // Taken anew on each run that gets here, so the ring follows a control that moves.
  state.ring = c.rect;
  // Comes after the step, so Tab and Return in the same frame tap the newly focused control.
  // InputSystem::Update takes the two events in separate frames.
  if (press) {
    input.PointerDown(c.point);
    input.PointerUp(c.point);
  }
}

}  // namespace engine
