#pragma once
// The window's keys for the app: which SDL keys are the engine's keys, and F11, the app's own full screen
// (the desktop's size, no change of display mode).
#include <SDL.h>

#include <optional>

#include "engine/input/Input.h"

namespace window {

// The engine's key for an SDL key press; none for keys the app does not use. Escape is the back key and is
// handled apart.
std::optional<engine::KeyCode> KeyFor(const SDL_Keysym& key);
// Whether a held key's repeats mean anything (moving the focus on and on); a press acts once.
bool Repeats(engine::KeyCode key);
// Between a window and the desktop's full screen.
void ToggleDesktopFullScreen(SDL_Window* window);

}  // namespace window
