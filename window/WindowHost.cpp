#include "window/WindowHost.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/Engine.h"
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
  if (options.mode != WindowOptions::Mode::Offscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      host->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, SDL_WINDOW_RESIZABLE);
      if (host->window_) {
        SDL_SetWindowMinimumSize(host->window_, kMinWidth, kMinHeight);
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
    host->surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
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

bool WindowHost::MakeRenderer() {
  // Smooth scaling for pictures drawn at another size than their own.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (window_) {
    if (!options_.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options_.renderDriver.c_str());
    const Uint32 flags = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    sdl_ = SDL_CreateRenderer(window_, -1, flags);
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

std::uint64_t WindowHost::shapingCalls() const { return renderer_->text().shapingCalls(); }

void WindowHost::Attach(engine::Engine& engine) {
  Detach();
  engine_ = &engine;
  screenW_ = width();
  screenH_ = height();
  engine::Screen::SetResolution(screenW_, screenH_);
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

void WindowHost::SetSound(float volume, bool mute) {
  if (audioSync_) audioSync_->SetMaster(volume, mute);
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
  const int x = static_cast<int>(std::lround((static_cast<float>(windowX) - fit.x) / fit.scale));
  const int y = static_cast<int>(std::lround((static_cast<float>(windowY) - fit.y) / fit.scale));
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
  SyncScreen();
  return !closed_;
}

void WindowHost::SyncScreen() {
  if (!engine_ || engine::Engine::TryCurrent() != engine_) return;
  const int engineW = engine::Screen::width(), engineH = engine::Screen::height();
  if (engineW != screenW_ || engineH != screenH_) {
    // The app turned or sized the screen: the output follows, as far as the display allows.
    int w = engineW, h = engineH;
    if (window_) {
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0 && usable.w > 0 &&
          usable.h > 0) {
        const double fit = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
        w = static_cast<int>(w * fit);
        h = static_cast<int>(h * fit);
      }
      SDL_SetWindowSize(window_, w, h);
    } else {
      ResizeOffscreen(w, h);
    }
    screenW_ = width();
    screenH_ = height();
    if (!window_) {
      screenW_ = w;
      screenH_ = h;
    }
    // The window manager may grant another size; the resize event brings it.
    if (screenW_ != engineW || screenH_ != engineH) engine::Screen::SetResolution(screenW_, screenH_);
    return;
  }
  const int outW = width(), outH = height();
  if (outW > 0 && outH > 0 && (outW != screenW_ || outH != screenH_)) {
    screenW_ = outW;
    screenH_ = outH;
    engine::Screen::SetResolution(outW, outH);
  }
}

}  // namespace window
