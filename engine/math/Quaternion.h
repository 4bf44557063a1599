#pragma once
#include "engine/math/Vector.h"

namespace engine {

// Unit quaternion rotations; angles are degrees. Euler angles use the z, then x, then y order.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion Inverse(Quaternion q);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Angle in degrees between two rotations (0 when they are the same rotation, whatever the sign).
  static float Angle(Quaternion a, Quaternion b);

  // Each component in [0, 360).
  Vector3 eulerAngles() const;
  Quaternion normalized() const;

  friend Quaternion operator*(Quaternion a, Quaternion b);
  friend Vector3 operator*(Quaternion q, Vector3 v);
  friend constexpr bool operator==(Quaternion a, Quaternion b) = default;
};

}  // namespace engine
