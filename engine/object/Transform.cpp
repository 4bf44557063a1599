/*
 * Computes world position, rotation and scale from local values by walking up the parents, and
 * looks up relatives in the hierarchy. Nothing is cached: position calls the parent's
 * TransformPoint, which asks that parent for its own world values, up to the root. Setters run the
 * same chain backwards and store local values only.
 */
#include "engine/object/Transform.h"

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

// Defined here because the header only forward-declares GameObject.
ObjectId Transform::id() const { return owner_->id(); }

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  // With an unrotated parent at x 10 and scale 2, world x 14 is stored as (14 - 10) / 2 = 2.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  // Cancels the parent's turn from the left, as rotation() applies it there; normalizing stops
  // rounding errors from building up.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world).normalized();
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Rotate(float zDegrees) {
  localRotation_ = (localRotation_ * Quaternion::AngleAxis(zDegrees, Vector3::forward())).normalized();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return Vector3::InverseScale(Quaternion::Inverse(rotation()) * (world - position()), lossyScale());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  Engine::Current().world().SetParent(*this, newParent, worldPositionStays);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this transform, so it counts as a child of itself; a null ancestor gives false.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    // Takes the first child of that name and never backs up to a later namesake.
    for (const Transform* child : at->children_)
      if (child->owner_->name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

}  // namespace engine
