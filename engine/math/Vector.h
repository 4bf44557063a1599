/*
 * Provides the small float vectors used for screen positions and 3D math. They are plain values
 * that start at zero, and their operators return new vectors, apart from += which changes its left
 * side.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  // Exact comparison without tolerance; InputSystem uses it to decide whether the pointer moved.
  friend constexpr bool operator==(Vector2 a, Vector2 b) = default;
  static float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }

  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend constexpr bool operator==(Vector3 a, Vector3 b) = default;

  // Component-wise product and quotient (a zero divisor gives 0, as a collapsed scale does).
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Undoes Scale on every axis whose divisor is not zero: {6, 5, 8} by {2, 0, 4} gives {3, 0, 2}.
  static constexpr Vector3 InverseScale(Vector3 a, Vector3 b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
  }
  // t is not limited: from 0 to 10, a t of 1.5 gives 15.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping a and b flips the sign: x cross y is +z. Parallel vectors give
  // zero.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Squares the components first, so very large values can overflow to infinity.
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Euclidean distance over all three axes.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
};

}  // namespace engine
