#include "window/WindowHost.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/media/Texture.h"
#include "engine/render/SceneDraw.h"
#include "window/FocusRing.h"
#include "window/Keyboard.h"
#include "window/SdlRenderer.h"
#include "window/audio/AudioOutput.h"
#include "window/audio/AudioSync.h"
#include "window/text/FontSet.h"

namespace window {
namespace {

enum PointerKind { kDown, kMove, kUp };

bool Fail(std::string* error, const std::string& text) {
  engine::Debug::LogError("Window: " + text);
  if (error) *error = text;
  return false;
}

// Bounded to what a renderer can hold and what the screen reads as a size.
int Side(int value, int least) { return std::clamp(value, least, WindowHost::kMaxSide); }

// An OpenGL renderer whose driver rasterises on the CPU (Mesa's llvmpipe, softpipe, swrast).
bool DrawsGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (!name) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("Software Rasterizer") != std::string::npos || text.find("swrast") != std::string::npos;
}

// The remembered place is a line of JSON.
constexpr std::size_t kMaxPlacementBytes = 4096;

}  // namespace

std::unique_ptr<WindowHost> WindowHost::Create(WindowOptions options, std::string* error) {
  std::unique_ptr<WindowHost> host(new WindowHost());
  options.width = Side(options.width, kMinWidth);
  options.height = Side(options.height, kMinHeight);
  host->options_ = options;
  // Events come even offscreen: tests and scripts feed the same queue.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    Fail(error, std::string("cannot start SDL: ") + SDL_GetError());
    return nullptr;
  }
  host->subsystems_ = true;
  host->frameAspect_ = static_cast<double>(options.width) / options.height;
  if (options.mode != WindowOptions::Mode::Offscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      // Hidden until placed: its size and place depend on the screen and on what the window manager adds.
      host->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
      if (host->window_) {
        SDL_SetWindowMinimumSize(host->window_, kMinWidth, kMinHeight);
        host->PlaceWindow();
      } else {
        engine::Debug::LogWarning(std::string("Window: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
      }
    } else {
      engine::Debug::LogWarning(std::string("Window: no display (") + SDL_GetError() + ")");
    }
    if (!host->window_ && options.mode == WindowOptions::Mode::Window) {
      Fail(error, "no window could be opened");
      return nullptr;
    }
    if (!host->window_) engine::Debug::Log("Window: drawing offscreen instead");
  }
  if (!host->window_) {
    const int w = options.outputWidth > 0 ? Side(options.outputWidth, 1) : options.width;
    const int h = options.outputHeight > 0 ? Side(options.outputHeight, 1) : options.height;
    host->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!host->surface_) {
      Fail(error, std::string("cannot make an offscreen picture: ") + SDL_GetError());
      return nullptr;
    }
  }
  if (TTF_Init() != 0) {
    Fail(error, std::string("cannot start the font library: ") + TTF_GetError());
    return nullptr;
  }
  host->ttf_ = true;
  const std::filesystem::path font = options.font.empty() ? FontSet::FindDefault() : options.font;
  if (font.empty()) engine::Debug::LogError("Window: no font found; labels are not drawn");
  host->fonts_ = std::make_unique<FontSet>(font);
  if (!host->MakeRenderer()) {
    Fail(error, std::string("cannot make a renderer: ") + SDL_GetError());
    return nullptr;
  }
  host->renderer_ = std::make_unique<SdlRenderer>(host->sdl_, *host->fonts_);
  if (options.audio) {
    host->audio_ = AudioOutput::Open();
    AudioOutput* out = host->audio_.get();
    host->audioSync_ = std::make_unique<AudioSync>([out](MixCommand c) { out->Submit(std::move(c)); });
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(host->sdl_, &info);
  engine::Debug::Log(std::string("Window: ") + (host->window_ ? "window" : "offscreen") + " " +
                     std::to_string(host->width()) + "x" + std::to_string(host->height()) + ", renderer " +
                     (info.name ? info.name : "?") + (host->vsync_ ? ", vsync" : "") + ", font " + font.string());
  return host;
}

void WindowHost::PlaceWindow() {
  std::optional<Box> remembered;
  if (!options_.placementFile.empty() && std::filesystem::exists(options_.placementFile)) {
    std::string why;
    if (const std::optional<std::string> text = engine::ReadDataFile(options_.placementFile, kMaxPlacementBytes))
      remembered = ReadRememberedWindow(*text, &why);
    else
      why = "unreadable or larger than " + std::to_string(kMaxPlacementBytes) + " bytes";
    if (remembered) remembered_ = *remembered;
    else
      engine::Debug::LogWarning("Window: ignoring the remembered place in " + options_.placementFile.string() + " (" + why + ")");
  }
  // The screen the remembered window was on, else the first.
  int display = 0;
  Box usable;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
    const Box b{r.x, r.y, r.w, r.h};
    if (i == 0 || (remembered && b.Contains({remembered->x + remembered->width / 2, remembered->y + remembered->height / 2, 0, 0}))) {
      display = i;
      usable = b;
    }
  }
  if (usable.width <= 0 || usable.height <= 0) {
    engine::Debug::LogWarning(std::string("Window: the screen's size is unknown (") + SDL_GetError() + ")");
    SDL_ShowWindow(window_);
    return;
  }
  // Sized before it is shown, so that it is framed at its size; placed once its borders are known.
  Box placed = PlaceFirstWindow(usable, {}, options_.width, options_.height, kMinWidth, kMinHeight, remembered);
  SDL_SetWindowSize(window_, placed.width, placed.height);
  SDL_ShowWindow(window_);
  // What the window manager adds is known once it has framed the window: a moment after it is shown, or never
  // without a window manager (half a second at most).
  Borders borders;
  bool framed = false;
  for (int i = 0; i < 50 && !framed; ++i) {
    SDL_PumpEvents();
    framed = SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom, &borders.right) == 0 &&
             (borders.top | borders.left | borders.bottom | borders.right) != 0;
    if (!framed) SDL_Delay(10);
  }
  if (framed) placed = PlaceFirstWindow(usable, borders, options_.width, options_.height, kMinWidth, kMinHeight, remembered);
  SDL_SetWindowSize(window_, placed.width, placed.height);
  SDL_SetWindowPosition(window_, placed.x, placed.y);
  // A window manager may place a new window itself, ignoring a place asked for while it frames the window:
  // where it landed is looked at a moment later (PumpEvents), and the place asked for again.
  placing_ = placed;
  placingCheck_ = SDL_GetTicks64() + 700;
  engine::Debug::Log("Window: " + std::to_string(placed.width) + "x" + std::to_string(placed.height) + " at " +
                     std::to_string(placed.x) + "," + std::to_string(placed.y) + (remembered && placed == *remembered ? " (remembered)" : "") +
                     " on screen " + std::to_string(display) + ", usable " + std::to_string(usable.width) + "x" +
                     std::to_string(usable.height) + ", borders " + std::to_string(borders.top) + "/" +
                     std::to_string(borders.left) + "/" + std::to_string(borders.bottom) + "/" + std::to_string(borders.right));
  placementChanged_ = false;
}

void WindowHost::CheckPlacement() {
  const Box wanted = *placing_;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  placementChanged_ = true;  // moving it ourselves brings no event
  if ((x == wanted.x && y == wanted.y) || ++placingTries_ > 3) {
    placing_.reset();
    return;
  }
  engine::Debug::Log("Window: placed at " + std::to_string(x) + "," + std::to_string(y) + " by the window manager; moved to " +
                     std::to_string(wanted.x) + "," + std::to_string(wanted.y));
  SDL_SetWindowPosition(window_, wanted.x, wanted.y);
  placingCheck_ = SDL_GetTicks64() + 500;
}

void WindowHost::RememberPlacement() {
  placementChanged_ = false;
  if (!window_ || options_.placementFile.empty()) return;
  // A full-screen, maximised or minimised window is not the size to come back to.
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  Box b;
  SDL_GetWindowPosition(window_, &b.x, &b.y);
  SDL_GetWindowSize(window_, &b.width, &b.height);
  if (b == remembered_) return;
  if (engine::ReplaceDataFile(options_.placementFile, WriteRememberedWindow(b))) remembered_ = b;
}

bool WindowHost::MakeRenderer() {
  // Smooth scaling for pictures drawn at another size than their own.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (window_) {
    if (!options_.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options_.renderDriver.c_str());
    const Uint32 flags = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    sdl_ = SDL_CreateRenderer(window_, -1, flags);
    if (sdl_ && options_.renderDriver.empty() && DrawsGlInSoftware(sdl_)) {
      // Mesa's software GL (a virtual display, no GPU) takes several times the CPU of SDL's own software
      // renderer for the same frame.
      engine::Debug::Log("Window: the GL driver draws on the CPU; using SDL's software renderer");
      SDL_DestroyRenderer(sdl_);
      // Shown through X's own shared-memory pictures, not through a GL texture (GL on the CPU again).
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl_) {
      engine::Debug::LogWarning(std::string("Window: no renderer (") + SDL_GetError() + "); trying software");
      sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  } else {
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
  }
  if (!sdl_) return false;
  SDL_RendererInfo info{};
  vsync_ = window_ && SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return true;
}

void WindowHost::DestroyRenderer() {
  if (renderer_) renderer_->Drop();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  sdl_ = nullptr;
}

bool WindowHost::RecreateRenderer() {
  DestroyRenderer();
  if (!MakeRenderer()) {
    engine::Debug::LogError(std::string("Window: cannot make a new renderer: ") + SDL_GetError());
    return false;
  }
  renderer_->Use(sdl_);
  drawnNotShown_ = false;
  return true;
}

bool WindowHost::ResizeOffscreen(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Side(width, 1), Side(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    engine::Debug::LogError(std::string("Window: cannot resize the offscreen picture: ") + SDL_GetError());
    return false;
  }
  DestroyRenderer();
  SDL_FreeSurface(surface_);
  surface_ = surface;
  return RecreateRenderer();
}

WindowHost::~WindowHost() {
  Detach();
  audioSync_.reset();
  audio_.reset();
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  fonts_.reset();
  if (ttf_) TTF_Quit();
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (subsystems_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int WindowHost::width() const {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return w;
}

int WindowHost::height() const {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return h;
}

Box WindowHost::frame() const { return FitFrame(width(), height(), frameAspect_); }

void WindowHost::SetScreen(int width, int height) {
  screenW_ = width;
  screenH_ = height;
  engine::Screen::SetResolution(width, height);
}

std::uint64_t WindowHost::shapingCalls() const { return renderer_->text().shapingCalls(); }

void WindowHost::Attach(engine::Engine& engine) {
  Detach();
  engine_ = &engine;
  const Box f = frame();
  SetScreen(f.width, f.height);
  renderHook_ = engine.AddFrameHook(engine::FrameHook::Render, [this] { DrawFrame(); });
}

void WindowHost::Detach() {
  if (!engine_) return;
  if (engine::Engine::TryCurrent() == engine_) {
    engine_->RemoveFrameHook(renderHook_);
    if (audioSync_) audioSync_->StopAll();
  }
  engine_ = nullptr;
  list_ = engine::DrawList{};  // holds the scene's textures
  page_.reset();
  ad_.reset();
}

void WindowHost::DrawFrame() {
  if (!drawing_) return;
  list_.Clear();
  engine::BuildSceneDrawList(list_);
  OverlayState state;
  if (overlays_.toast) state.toast = overlays_.toast();
  page_.reset();
  if (overlays_.page) page_ = overlays_.page();
  state.page = page_;
  ad_.reset();
  if (overlays_.ad) ad_ = overlays_.ad();
  state.ad = ad_;
  if (overlays_.banners) state.banners = overlays_.banners();
  if (overlays_.webViews) state.webViews = overlays_.webViews();
  webViews_ = state.webViews;
  AppendOverlays(list_, state);
  AppendFocusRing(list_);
  renderer_->Draw(list_);
  drawnNotShown_ = true;
  if (audioSync_) audioSync_->Update();
  if (audio_) audio_->ReleaseEnded();
}

void WindowHost::Present() {
  if (!sdl_) return;
  if (!drawnNotShown_) return;  // nothing new drawn: the display keeps the last frame
  SDL_RenderPresent(sdl_);
  drawnNotShown_ = false;
}

std::optional<engine::Texture> WindowHost::ReadFrame() {
  if (!sdl_) return std::nullopt;
  // After Present the back buffer's content is gone; the last frame is drawn again.
  if (!drawnNotShown_) {
    renderer_->Draw(list_);
    drawnNotShown_ = true;
  }
  renderer_->ResetView();
  const int w = width(), h = height();
  engine::Texture picture(w, h);
  if (picture.empty() || SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, picture.pixels().data(), w * 4) != 0) {
    engine::Debug::LogError(std::string("Window: cannot read the frame: ") + SDL_GetError());
    return std::nullopt;
  }
  auto pixels = picture.pixels();
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the back buffer's alpha means nothing
  return picture;
}

bool WindowHost::SaveScreenshot(const std::filesystem::path& file) {
  const std::optional<engine::Texture> picture = ReadFrame();
  if (!picture) return false;
  const int w = picture->width(), h = picture->height();
  const std::vector<std::uint8_t> png = picture->EncodeToPNG();
  if (png.empty()) return false;
  std::filesystem::path temporary = file;
  temporary += ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.flush();
    if (!out) {
      engine::Debug::LogError("Screenshot: cannot write " + temporary.string());
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    engine::Debug::LogError("Screenshot: cannot write " + file.string() + ": " + ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  engine::Debug::Log("Screenshot: " + file.string() + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  return true;
}

void WindowHost::Pointer(int kind, int windowX, int windowY) {
  // Into the last frame's pixels (a frame fitted into the output has an offset and a scale).
  const SdlRenderer::Fit fit = renderer_->fit();
  int x = static_cast<int>(std::lround((static_cast<float>(windowX) - fit.x) / fit.scale));
  int y = static_cast<int>(std::lround((static_cast<float>(windowY) - fit.y) / fit.scale));
  if (list_.width > 0 && list_.height > 0) {
    // Nothing is drawn on the bars, so nothing there takes a press; a drag that leaves the frame ends at its edge.
    const bool outside = x < 0 || y < 0 || x >= list_.width || y >= list_.height;
    if (outside && kind == kDown) return;
    x = std::clamp(x, 0, list_.width - 1);
    y = std::clamp(y, 0, list_.height - 1);
  }
  if (ad_) {
    // The placeholder covers everything: presses go to its close control only.
    const AdLayout l = AdLayout::For(list_.width, list_.height);
    const bool onClose = l.close.Contains({static_cast<float>(x), static_cast<float>(y)});
    if (kind == kDown) adClosePressed_ = onClose;
    if (kind == kUp) {
      if (adClosePressed_ && onClose && overlays_.closeAd) overlays_.closeAd();
      adClosePressed_ = false;
    }
    return;
  }
  if (page_) {
    // The card covers the app: presses go to its close control only.
    const PageCardLayout l = PageCardLayout::For(list_.width, list_.height);
    const bool onClose = l.close.Contains({static_cast<float>(x), static_cast<float>(y)});
    if (kind == kDown) closePressed_ = onClose;
    if (kind == kUp) {
      if (closePressed_ && onClose && overlays_.closePage) overlays_.closePage();
      closePressed_ = false;
    }
    return;
  }
  // A web view under the pointer gets it too (the app still sees the touch, as over a real web view).
  if (overlays_.webViewPointer)
    for (std::size_t i = webViews_.size(); i-- > 0;) {
      const engine::Rect r = webViews_[i].rect;
      if (!r.Contains({static_cast<float>(x), static_cast<float>(y)})) continue;
      overlays_.webViewPointer(i, kind == kDown ? WebViewPointer::Down : kind == kUp ? WebViewPointer::Up : WebViewPointer::Move,
                               static_cast<float>(x) - r.x, static_cast<float>(y) - r.y);
      break;
    }
  if (!engine_) return;
  const engine::Vector2 at{static_cast<float>(x), static_cast<float>(engine::Screen::height() - y)};
  engine::InputSystem& input = engine_->input();
  if (kind == kDown) input.PointerDown(at);
  else if (kind == kMove) input.PointerMove(at);
  else input.PointerUp(at);
}

void WindowHost::Wheel(float dx, float dy, int windowX, int windowY) {
  if (page_ || !engine_) return;  // the card has nothing to scroll
  const SdlRenderer::Fit fit = renderer_->fit();
  const float x = std::round((static_cast<float>(windowX) - fit.x) / fit.scale);
  const float y = std::round((static_cast<float>(windowY) - fit.y) / fit.scale);
  engine_->input().Scroll({dx, dy}, {x, static_cast<float>(engine::Screen::height()) - y});
}

void WindowHost::Key(engine::KeyCode key) {
  if (key == engine::KeyCode::F11) return ToggleDesktopFullScreen(window_);
  if (!page_ && engine_) engine_->input().Key(key);  // a page shown over the app keeps its keys
}

void WindowHost::BackKey() {
  if (page_) {
    if (overlays_.backKey) overlays_.backKey();
    else if (overlays_.closePage) overlays_.closePage();
    return;
  }
  if (engine_) engine_->input().BackKey();
}

bool WindowHost::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        RecreateRenderer();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          placementChanged_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) Pointer(kDown, e.button.x, e.button.y);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.state & SDL_BUTTON_LMASK) Pointer(kMove, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) Pointer(kUp, e.button.x, e.button.y);
        break;
      case SDL_MOUSEWHEEL: {
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Wheel(e.wheel.preciseX * flip, e.wheel.preciseY * flip, e.wheel.mouseX, e.wheel.mouseY);
        break;
      }
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) BackKey();
        else if (const auto key = KeyFor(e.key.keysym); key && (!e.key.repeat || Repeats(*key))) Key(*key);
        break;
      default:
        break;
    }
  }
  if (placing_ && SDL_GetTicks64() >= placingCheck_) CheckPlacement();
  if (placementChanged_) RememberPlacement();  // on disk within the frame it changed in
  SyncScreen();
  return !closed_;
}

void WindowHost::SyncScreen() {
  if (!engine_ || engine::Engine::TryCurrent() != engine_) return;
  const int engineW = engine::Screen::width(), engineH = engine::Screen::height();
  if ((engineW != screenW_ || engineH != screenH_) && engineW > 0 && engineH > 0) {
    // The app turned or sized the screen: the frame takes that shape at once, and the output follows as far as
    // the display allows.
    frameAspect_ = static_cast<double>(engineW) / engineH;
    if (window_) {
      int w = engineW, h = engineH;
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0 && usable.w > 0 &&
          usable.h > 0) {
        const double fit = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
        w = static_cast<int>(w * fit);
        h = static_cast<int>(h * fit);
      }
      // The window manager may grant another size; the resize event brings it.
      SDL_SetWindowSize(window_, w, h);
    } else {
      ResizeOffscreen(engineW, engineH);
    }
  }
  // The engine's screen is the frame: every camera and canvas lays out inside it, the bars stay empty.
  const Box f = frame();
  if (f.width > 0 && f.height > 0 && (f.width != engineW || f.height != engineH)) SetScreen(f.width, f.height);
  else {
    screenW_ = engineW;
    screenH_ = engineH;
  }
}

}  // namespace window
