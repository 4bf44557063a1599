/*
 * Builds, combines, interpolates and applies rotations stored as quaternions. Euler angles are
 * composed from three axis rotations and read back by the matching inverse formulas. Rotating a
 * vector assumes unit length, so code that builds components by hand should call normalized()
 * first.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Dividing by the axis length lets callers pass an axis of any nonzero length; a zero axis gives
// no rotation. 90 degrees about z gives about (0, 0, 0.707, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const float len = axis.magnitude();
  if (len == 0) return identity();
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied about z first, then x, then y.
  return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

// Dividing the conjugate by the squared length gives the true inverse even when q is not of unit
// length.
Quaternion Quaternion::Inverse(Quaternion q) {
  const float n = Dot(q, q);
  if (n == 0) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const {
  const float n = std::sqrt(Dot(*this, *this));
  if (n == 0) return identity();
  return {x / n, y / n, z / n, w / n};
}

// The product applies b first, then a, so swapping the factors generally changes the result.
Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Equals q * v * inverse(q) for a unit q, but needs only two cross products.
Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// t is not clamped, so values outside 0 to 1 continue past the ends.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosTheta = Dot(a, b);
  if (cosTheta < 0) {  // q and -q are the same rotation: flip one to take the shorter arc
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa, wb;
  if (cosTheta > 0.9995f) {  // nearly equal: linear blend avoids dividing by sin(theta) ~ 0
    wa = 1 - t;
    wb = t;
  } else {
    // Rounding can push the dot product of unit quaternions just above 1, where acos would give
    // NaN.
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float sinTheta = std::sin(theta);
    wa = std::sin((1 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  // The linear blend cuts across the arc and comes out slightly short, so the length is restored
  // here.
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q count as the same rotation.
  const float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

// Reverses Euler(). Negative angles wrap, so a turn of -30 degrees about x reads as 330.
Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  const float sinX = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  // With x at 90 or -90 degrees, y and z turn about the same line, so only their combination can
  // be recovered.
  if (std::fabs(sinX) > 0.99999f) {  // gimbal lock: fold the whole turn into y
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  auto wrap = [](float rad) { return Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f); };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
