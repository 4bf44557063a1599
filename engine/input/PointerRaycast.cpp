/*
 * Finds what lies under a screen point, asking the UI first and the 2D world only when no graphic
 * is there. Both searches scan every candidate and keep the best so far, with no state held
 * between calls. The entry point then turns the winner into an event target by looking for a
 * component that handles pointers.
 */
#include "engine/input/PointerRaycast.h"

#include <algorithm>
#include <vector>

#include "engine/input/PointerHandler.h"
#include "engine/object/FindObjects.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A handler is a second base class of a component, so only a cross-cast finds it; a disabled one
// does not count.
bool HasHandler(const GameObject& go) {
  for (auto* c : go.GetComponents<Component>())
    if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c)) return true;
  return false;
}

// Sibling indices from the canvas down: a later path draws on top (children over their parents).
std::vector<int> DrawPath(Transform* t, const GameObject* canvasObject) {
  // Needs canvasObject to be t's object or an ancestor of it, as each step reads the parent's
  // children. The canvas object itself gives an empty path.
  std::vector<int> path;
  for (; t && t->gameObject() != canvasObject; t = t->parent()) {
    const Transform* p = t->parent();
    const auto& siblings = p->children();
    path.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
  }
  std::reverse(path.begin(), path.end());
  return path;
}

GameObject* RaycastUi(Vector2 screen) {
  GameObject* best = nullptr;
  int bestOrder = 0;
  std::vector<int> bestPath;
  for (Graphic* g : FindObjectsOfType<Graphic>()) {
    if (!g->enabled() || !g->raycastTarget) continue;
    const auto* rt = g->GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    // An element scaled to nothing has collapsed onto a point, which must not catch the pointer.
    const Rect rect = rt->GetScreenRect();
    if (rect.width <= 0 || rect.height <= 0 || !rect.Contains(screen)) continue;
    std::vector<int> path = DrawPath(g->transform(), canvas->gameObject());
    // Paths compare element by element, with a prefix smaller: {1} < {1, 0} < {2}, so a child
    // beats its parent and a later sibling beats both.
    if (!best || canvas->sortingOrder > bestOrder || (canvas->sortingOrder == bestOrder && path >= bestPath)) {
      best = g->gameObject();
      bestOrder = canvas->sortingOrder;
      bestPath = std::move(path);
    }
  }
  return best;
}

GameObject* RaycastWorld(Vector2 screen) {
  const Camera* camera = Camera::main();
  if (!camera) return nullptr;
  const Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  GameObject* best = nullptr;
  int bestOrder = 0;
  float bestZ = 0;
  for (Collider2D* c : FindObjectsOfType<Collider2D>()) {
    if (!c->enabled() || !c->OverlapPoint({w.x, w.y})) continue;
    const auto* r = c->GetComponent<SpriteRenderer>();
    // A collider without a sprite competes as order 0, so it beats a sprite at -1.
    const int order = r ? r->sortingOrder : 0;
    const float z = c->transform()->position().z;
    // Higher order wins, then nearer the camera (smaller z), then the later one.
    if (!best || order > bestOrder || (order == bestOrder && z <= bestZ)) {
      best = c->gameObject();
      bestOrder = order;
      bestZ = z;
    }
  }
  return best;
}

}  // namespace

PointerHit RaycastPointer(Vector2 screen) {
  if (GameObject* ui = RaycastUi(screen)) {
    for (Transform* t = &ui->transform(); t; t = t->parent())
      if (HasHandler(*t->gameObject())) return {t->gameObject(), true, ui};
    // The null target still reports the block, so the world is not searched.
    return {nullptr, true, ui};
  }
  GameObject* world = RaycastWorld(screen);
  // Only the top collider's own object is asked: neither its parents nor a collider behind it gets
  // the event instead.
  return {world && HasHandler(*world) ? world : nullptr, false};
}

}  // namespace engine
