/*
 * Maps SDL key presses to the engine's keys and switches the window in and out of desktop full
 * screen, logging the outcome.
 */
#include "window/Keyboard.h"

#include "engine/core/Log.h"

namespace window {

std::optional<engine::KeyCode> KeyFor(const SDL_Keysym& key) {
  using K = engine::KeyCode;
  switch (key.sym) {
    // Shift makes Tab a key of its own, since the returned code carries no modifiers.
    case SDLK_TAB: return (key.mod & KMOD_SHIFT) ? K::BackTab : K::Tab;
    case SDLK_LEFT: return K::LeftArrow;
    case SDLK_RIGHT: return K::RightArrow;
    case SDLK_UP: return K::UpArrow;
    case SDLK_DOWN: return K::DownArrow;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return K::Return;
    case SDLK_SPACE: return K::Space;
    case SDLK_F11: return K::F11;
    case SDLK_m: return K::M;
    default: return std::nullopt;
  }
}

bool Repeats(engine::KeyCode key) {
  using K = engine::KeyCode;
  return key == K::Tab || key == K::BackTab || key == K::LeftArrow || key == K::RightArrow || key == K::UpArrow ||
         key == K::DownArrow;
}

void ToggleDesktopFullScreen(SDL_Window* window) {
  if (!window) return;
  // The desktop flag also contains the bit of plain full screen, so the whole mask is compared; a
  // mere nonzero test would match a window in that mode too.
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    engine::Debug::LogWarning(std::string("Window: full screen could not change: ") + SDL_GetError());
  else
    engine::Debug::Log(full ? "Window: back to a window" : "Window: full screen");
}

}  // namespace window
