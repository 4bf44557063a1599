/*
 * Reads and changes the screen state held by the current engine. SetOrientation and SetResolution
 * each adjust the other's data, so that the orientation matches the longer side unless the screen
 * is square.
 */
#include "engine/core/Screen.h"

#include <utility>

#include "engine/Engine.h"

namespace engine {
namespace {
// A reference into the engine, so the setters write straight to its state.
ScreenState& State() { return Engine::Current().screen(); }
bool IsPortrait(ScreenOrientation o) {
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
ScreenOrientation Screen::orientation() { return State().orientation; }

void Screen::SetOrientation(ScreenOrientation orientation) {
  ScreenState& s = State();
  const bool portraitNow = s.width < s.height;
  // Swaps only when the shape has to change: Portrait on 1920x1080 gives 1080x1920, while going
  // from LandscapeLeft to LandscapeRight keeps the size. A square has nothing to swap.
  if (IsPortrait(orientation) != portraitNow && s.width != s.height) std::swap(s.width, s.height);
  s.orientation = orientation;
}

int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

void Screen::SetResolution(int width, int height) {
  ScreenState& s = State();
  // Zero and negative sizes become 1, so neither side is ever below one pixel.
  s.width = width > 0 ? width : 1;
  s.height = height > 0 ? height : 1;
  const bool portrait = s.width < s.height;
  // Replaced only when it contradicts the new shape, so LandscapeRight survives a resize to
  // 1280x720. A square counts as landscape here.
  if (portrait != IsPortrait(s.orientation))
    s.orientation = portrait ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

}  // namespace engine
