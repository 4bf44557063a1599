#pragma once
// The desktop window of the player: an SDL window (or, without a display, an offscreen picture drawn by
// SDL's software renderer), the sound output and the overlays. Per frame the player calls PumpEvents before
// Engine::Step (mouse as the touch pointer, Escape as the back key, the window's size as the screen's), the
// engine draws and plays through the host at its render point, and the player calls Present after the frame
// (and after any screenshot of it). The engine must outlive Attach..Detach.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/media/Texture.h"
#include "engine/render/DrawList.h"
#include "window/Overlays.h"
#include "window/Placement.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {
class Engine;
}

namespace window {

class AudioOutput;
class AudioSync;
class FontSet;
class SdlRenderer;

struct WindowOptions {
  enum class Mode {
    Auto,       // a window when a display can be opened, else offscreen
    Window,     // a window or nothing
    Offscreen,  // never a window: SDL's software renderer on a picture in memory
  };
  Mode mode = Mode::Auto;
  // The app's frame: its shape is kept in any window (black bars beside or above it); a window's first size
  // is this, shrunk to fit the screen's usable area. Offscreen, the picture's size.
  int width = 1280;
  int height = 800;
  // Offscreen only: the picture's size when it differs from the frame's (0: the frame's size).
  int outputWidth = 0;
  int outputHeight = 0;
  // Where the window's inside (position and size) is remembered between runs; empty: not remembered.
  std::filesystem::path placementFile;
  std::string title = "Storybook";
  bool vsync = true;
  // An SDL render driver for the window ("software", "opengl", "opengles2"); empty: SDL's choice.
  std::string renderDriver;
  bool audio = true;
  // The font for every label; empty: FontSet::FindDefault().
  std::filesystem::path font;
};

class WindowHost {
 public:
  static constexpr int kMinWidth = 480;
  static constexpr int kMinHeight = 320;
  static constexpr int kMaxSide = 8192;

  // Null, with the reason in `error` and a log line, when no window and no offscreen picture can be made.
  static std::unique_ptr<WindowHost> Create(WindowOptions options, std::string* error = nullptr);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Sets the engine's screen to the window's size and draws and plays at the engine's render point.
  void Attach(engine::Engine& engine);
  // Stops every sound the engine started and leaves the engine alone (also done by the destructor while the
  // engine still runs).
  void Detach();

  // Between frames, before Engine::Step. False once the person has closed the window.
  bool PumpEvents();
  // After the frame: shows it; with vsync this waits for the display.
  void Present();
  // A PNG of the frame (the last one drawn) at the output's size, fully opaque. False, with a log line, when
  // it cannot be written. The file is written under a temporary name and renamed, so it is never half there.
  bool SaveScreenshot(const std::filesystem::path& file);
  // The frame's pixels (as SaveScreenshot writes them); absent, with a log line, when they cannot be read.
  std::optional<engine::Texture> ReadFrame();

  void SetOverlays(WindowOverlays overlays) { overlays_ = std::move(overlays); }
  // Off: the render point draws nothing and the display keeps the last frame (what a frame costs without
  // its drawing; benchmarks compare the two).
  void SetDrawing(bool on) { drawing_ = on; }

  bool offscreen() const { return !window_; }
  bool vsync() const { return vsync_; }
  // The output's size in pixels.
  int width() const;
  int height() const;
  // Where the app's frame lies in the output (the engine's screen); bars around it stay black.
  Box frame() const;
  const engine::DrawList& lastFrame() const { return list_; }
  SdlRenderer& renderer() { return *renderer_; }
  AudioOutput* audio() { return audio_.get(); }
  // Calls into the text shaper since start.
  std::uint64_t shapingCalls() const;
  // Makes a new SDL renderer (what a lost device needs); every texture is uploaded again when next drawn.
  bool RecreateRenderer();

 private:
  WindowHost() = default;
  bool MakeRenderer();
  void DestroyRenderer();
  bool ResizeOffscreen(int width, int height);
  void PlaceWindow();
  void RememberPlacement();
  void CheckPlacement();
  void SetScreen(int width, int height);
  void DrawFrame();
  void SyncScreen();
  void Pointer(int kind, int windowX, int windowY);
  void Wheel(float dx, float dy, int windowX, int windowY);
  void BackKey();
  void Key(engine::KeyCode key);

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen
  SDL_Renderer* sdl_ = nullptr;
  bool vsync_ = false;
  bool subsystems_ = false;
  bool ttf_ = false;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<AudioSync> audioSync_;
  engine::Engine* engine_ = nullptr;
  int renderHook_ = 0;
  engine::DrawList list_;
  bool drawnNotShown_ = false;
  bool drawing_ = true;
  bool closed_ = false;
  int screenW_ = 0, screenH_ = 0;  // what the host last set the engine's screen to
  double frameAspect_ = 1.6;       // the frame's shape: the options' at first, then as the app turns it
  bool placementChanged_ = false;  // moved or resized since last remembered
  Box remembered_;                 // what the placement file holds
  std::optional<Box> placing_;     // where the first window was asked to go, until it is seen where it went
  std::uint64_t placingCheck_ = 0;
  int placingTries_ = 0;
  WindowOverlays overlays_;
  std::optional<PageCard> page_;  // the card drawn last
  std::vector<WebViewCard> webViews_;  // the web views drawn last
  bool closePressed_ = false;
  std::optional<AdPlaceholder> ad_;  // the placeholder drawn last
  bool adClosePressed_ = false;
};

}  // namespace window
