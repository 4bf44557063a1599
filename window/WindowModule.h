#pragma once
// The player's window as a module (engine/core/Modules.h): SDL, SDL_ttf, FriBidi and ALSA are mapped only when
// a run opens a window, never in a headless one. The player reaches the window through this interface alone;
// the module takes the engine from the program that loads it.
#include <filesystem>
#include <functional>
#include <string>

#include "window/Overlays.h"
#include "window/WindowHost.h"

namespace window {

class PlayerWindow {
 public:
  virtual ~PlayerWindow() = default;
  virtual void Attach(engine::Engine& engine) = 0;
  virtual void SetOverlays(WindowOverlays overlays) = 0;
  virtual bool PumpEvents() = 0;
  virtual void Present() = 0;
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
  virtual bool offscreen() const = 0;
  virtual bool vsync() const = 0;
};

// The module's entry point (kWindowModuleEntry): WindowHost::Create behind the interface; null, with the
// reason in `error`, when no window and no offscreen picture can be made.
using OpenPlayerWindowFn = PlayerWindow* (*)(const WindowOptions& options, std::string* error);
inline constexpr const char* kWindowModule = "libstorybook-window.so";
inline constexpr const char* kWindowModuleEntry = "storybook_open_player_window";

}  // namespace window
