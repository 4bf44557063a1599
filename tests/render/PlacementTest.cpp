// The window's geometry rules: the first window on a screen, the frame inside a window, and the remembered
// place read back (a damaged file is refused, not half used).
#include <gtest/gtest.h>

#include "window/Placement.h"

using window::Borders;
using window::Box;

namespace {

TEST(Placement, TheFirstWindowFitsTheUsableAreaLessItsBordersWithTheShapeKept) {
  const Borders openbox{20, 1, 5, 1};
  struct Case {
    Box usable;
    Borders borders;
    Box expected;
  } cases[] = {
      // Large enough: the preferred size, centred.
      {{0, 0, 1920, 1080}, openbox, {320, 147, 1280, 800}},
      // 1366 x 768: shrunk to 743 high (768 less 25), 16:10 kept; the title bar is at the top of the screen.
      {{0, 0, 1366, 768}, openbox, {89, 20, 1188, 743}},
      // A panel at the top: the usable area starts below it.
      {{0, 32, 1280, 768}, {}, {26, 32, 1228, 768}},
      // Narrow: the width decides.
      {{0, 0, 800, 1280}, {}, {0, 390, 800, 500}},
      // A second screen to the right.
      {{1920, 0, 1280, 1024}, {}, {1920, 112, 1280, 800}},
  };
  for (const Case& c : cases) {
    const Box got = window::PlaceFirstWindow(c.usable, c.borders, 1280, 800, 480, 320, std::nullopt);
    EXPECT_EQ(got, c.expected) << got.x << "," << got.y << " " << got.width << "x" << got.height;
    const Box outer{got.x - c.borders.left, got.y - c.borders.top, got.width + c.borders.left + c.borders.right,
                    got.height + c.borders.top + c.borders.bottom};
    EXPECT_TRUE(c.usable.Contains(outer));
    EXPECT_NEAR(static_cast<double>(got.width) / got.height, 1.6, 0.002);
  }
}

TEST(Placement, ARememberedWindowIsKeptOnlyWhileItFitsTheScreen) {
  const Box usable{0, 0, 1366, 768};
  const Borders b{20, 1, 5, 1};
  EXPECT_EQ(window::PlaceFirstWindow(usable, b, 1280, 800, 480, 320, Box{100, 50, 900, 500}), (Box{100, 50, 900, 500}));
  // Its title bar above the screen, too big for a smaller screen, or below the least size: fitted instead.
  for (const Box& remembered : {Box{100, 10, 900, 500}, Box{0, 20, 1280, 800}, Box{100, 50, 300, 200}})
    EXPECT_EQ(window::PlaceFirstWindow(usable, b, 1280, 800, 480, 320, remembered), (Box{89, 20, 1188, 743}));
}

TEST(Placement, TheFrameIsTheLargestCentredBoxOfItsShape) {
  struct Case {
    int w, h;
    Box frame;
  } cases[] = {{1280, 800, {0, 0, 1280, 800}},  {1280, 720, {64, 0, 1152, 720}}, {1200, 500, {200, 0, 800, 500}},
               {900, 700, {0, 69, 900, 563}},   {640, 700, {0, 150, 640, 400}},  {1366, 768, {69, 0, 1229, 768}},
               {0, 700, {}}};
  for (const Case& c : cases) {
    const Box f = window::FitFrame(c.w, c.h, 1.6);
    EXPECT_EQ(f, c.frame) << c.w << "x" << c.h << ": " << f.x << "," << f.y << " " << f.width << "x" << f.height;
  }
}

TEST(Placement, TheRememberedPlaceReadsBackAndADamagedOneIsRefused) {
  std::string error;
  const Box box{-20, 40, 1188, 743};
  EXPECT_EQ(window::ReadRememberedWindow(window::WriteRememberedWindow(box), &error), box) << error;
  for (const char* damaged : {"", "{", "[]", "{\"x\": 1, \"y\": 2, \"width\": 300}", "{\"x\": 1, \"y\": 2, \"width\": 0, \"height\": 5}",
                              "{\"x\": 1.5, \"y\": 2, \"width\": 300, \"height\": 200}",
                              "{\"x\": 1, \"y\": 2, \"width\": 99999999, \"height\": 200}",
                              "{\"x\": \"1\", \"y\": 2, \"width\": 300, \"height\": 200}"}) {
    error.clear();
    EXPECT_FALSE(window::ReadRememberedWindow(damaged, &error)) << damaged;
    EXPECT_FALSE(error.empty()) << damaged;
  }
}

}  // namespace
