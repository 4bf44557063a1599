/*
 * Checks rotation and transform arithmetic against values that can be worked out by hand.
 * Quaternions are compared through their Euler angles, which are reported from 0 up to 360
 * degrees, so a negative turn comes back as its positive equivalent. The last test combines parent
 * scale, rotation and position, and so needs a running engine for its objects. Comparisons allow a
 * small error because the results pass through floating-point trigonometry.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

TEST(Math, EulerAnglesRoundTripIntoTheZeroTo360Range) {
  struct Case {
    Vector3 in, out;
  };
  // Whole turns are added or removed: -30 + 360 = 330 and 370 - 360 = 10. In the mixed row only
  // the negative angle changes.
  const Case cases[] = {
      {{0, 0, 30}, {0, 0, 30}},     {{0, 0, -30}, {0, 0, 330}},   {{0, 0, 370}, {0, 0, 10}},
      {{20, 40, 60}, {20, 40, 60}}, {{-10, 200, 5}, {350, 200, 5}}, {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_NEAR(e.x, c.out.x, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(e.y, c.out.y, 1e-3);
    EXPECT_NEAR(e.z, c.out.z, 1e-3);
  }
}

TEST(Math, SlerpTakesTheShorterArc) {
  const Quaternion a = Quaternion::identity();
  // Turning by -358 degrees ends in the same orientation as +2, so the halfway point is 1 degree
  // and not -179.
  const Quaternion b = Quaternion::AngleAxis(-358, {0, 0, 1});
  const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
  EXPECT_NEAR(mid.eulerAngles().z, 1.0f, 1e-3);
  EXPECT_NEAR(Quaternion::Slerp(a, b, 1.0f).eulerAngles().z, 2.0f, 1e-3);
  EXPECT_NEAR(Quaternion::Slerp(a, b, 7.0f).eulerAngles().z, 2.0f, 1e-3);  // t is clamped
  EXPECT_NEAR(Quaternion::Angle(a, b), 2.0f, 1e-2);
}

TEST(Math, RotatingAVectorAndComposing) {
  const Vector3 v = Quaternion::AngleAxis(90, {0, 0, 1}) * Vector3{1, 0, 0};
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_NEAR(v.y, 1, 1e-6);
  // Turns about the same axis add up: 30 + 60 = 90.
  const Quaternion q = Quaternion::AngleAxis(30, {0, 0, 1}) * Quaternion::AngleAxis(60, {0, 0, 1});
  EXPECT_NEAR(q.eulerAngles().z, 90, 1e-3);
  EXPECT_FLOAT_EQ(Vector3::Distance({0, 0, 0}, {1, 2, 2}), 3.0f);
}

TEST(Math, TransformRotateTurnsAboutItsOwnZAndWorldFollowsParents) {
  testing_support::EngineHarness h;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform().SetParent(&parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  parent->transform().Rotate(90);
  parent->transform().SetPosition({0, 0, 5});
  // The parent's scale comes first, then its rotation, then its position: (1, 0, 0) becomes (2, 0,
  // 0), then (0, 2, 0), then (0, 2, 5).
  const Vector3 w = child->transform().position();
  EXPECT_NEAR(w.x, 0, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_NEAR(w.z, 5, 1e-5);
  // Five turns of -3 make -15, reported locally as 345; with the parent's 90 the world angle is
  // 75.
  for (int i = 0; i < 5; ++i) child->transform().Rotate(-3);
  EXPECT_NEAR(child->transform().localEulerAngles().z, 345, 1e-3);
  EXPECT_NEAR(child->transform().eulerAngles().z, 75, 1e-3);
  // Setting a world position must undo the parent's position, rotation and scale to find the local
  // one.
  child->transform().SetPosition({4, 4, 4});
  EXPECT_NEAR(child->transform().position().x, 4, 1e-5);
  EXPECT_NEAR(child->transform().position().y, 4, 1e-5);
}

}  // namespace
