#pragma once
// The screen (the window on the desktop): size in pixels, orientation and the sleep time-out.
namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct ScreenState {
  int width = 1920;
  int height = 1080;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = -2;  // SleepTimeout::SystemSetting
};

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Screen {
 public:
  static int width();
  static int height();
  // Setting a portrait orientation on a landscape screen (or the other way round) turns the screen, as a
  // phone would: width and height swap.
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
  // The window's size; the player calls it when the window changes, tests to pick a screen.
  static void SetResolution(int width, int height);
};

}  // namespace engine
