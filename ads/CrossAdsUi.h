#pragma once
// Small UI operations the promotion displays share: an element's place in its parent (its RectTransform's
// anchored position, or its transform's local position without one), sliding it there, its picture and
// button, copying a template element, and the scene flag lists.
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace advertising::ui {

engine::Vector2 LocalXY(const engine::GameObject& object);
void SetLocalXY(engine::GameObject& object, engine::Vector2 xy);
// Slides the element to `to` over `seconds` of game time (the engine's default ease); the tween belongs to
// the element and dies with it.
engine::TweenHandle SlideTo(engine::GameObject& object, engine::Vector2 to, float seconds);
// Width and height of a UI element (nothing without a RectTransform).
void SetSide(engine::GameObject& object, float side);

engine::Image* PictureOf(engine::GameObject* object);
engine::Button* ButtonOf(engine::GameObject* object);
engine::GameObject* ChildObject(engine::GameObject* object, int index);
void SetActive(engine::GameObject* object, bool active);

// A copy of a template element and its children under `parent`: names, active flags, transforms,
// RectTransforms, pictures and buttons (without their press actions), as a scene's copy of it would be.
engine::GameObject* CopyUiObject(const engine::GameObject& source, engine::Transform& parent);

// Scene flag list: entries separated by '#', one per build index. Only an entry "1" shows the kind; any
// other entry, and an index beyond the last entry (or below 0), hides it.
bool SceneFlagShows(std::string_view flags, int buildIndex);

}  // namespace advertising::ui
