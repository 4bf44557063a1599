/*
 * Gives the render tests an engine that draws into an offscreen window, plus the means to feed it
 * input, fill it with objects and check its pixels. A test either starts from the scene files
 * through StartSceneFileWindow or derives from RenderTest and builds its objects in code. Both
 * silence the environment first, then create the window and attach it to the harness's engine.
 * After that, input is queued, a frame is stepped, and the picture read back is judged with Near
 * and FindInk.
 */
#include "tests/render/RenderTestSupport.h"

#include <SDL.h>

#include <cstdlib>
#include <cstdio>

#include "app/BuildListSource.h"
#include "engine/media/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace render_testing {

using namespace engine;

void QuietSdlEnvironment() {
  // The last argument decides who wins: 0 keeps a directory that is already set, while 1 below
  // replaces any audio driver, so no sound device is opened.
  setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool StartSceneFileWindow(std::optional<testing_support::EngineHarness>& harness,
                          std::unique_ptr<window::WindowHost>& host, int width, int height, std::string& why) {
  auto list = storybook::SceneFileScenes(STORYBOOK_ASSETS);
  if (!list) {
    why = list.error();
    return false;
  }
  testing_support::HarnessOptions options;
  options.buildList = std::move(list->scenes);
  // Built before the window, because Attach needs its engine. The engine lives inside the caller's
  // optional, so callers reset the host before the harness.
  harness.emplace(options);
  window::WindowOptions w;
  w.mode = window::WindowOptions::Mode::Offscreen;
  w.audio = false;
  w.outputWidth = width;
  w.outputHeight = height;
  host = window::WindowHost::Create(w);
  if (!host) {
    why = "no offscreen window";
    return false;
  }
  host->Attach(harness->engine());
  return true;
}

// Only queues the event; the engine sees it after the next PumpEvents. Positions are window pixels
// with y counted down from the top: in a 1280 x 720 window, y 50 is read back by Input as 670.
void PushButton(unsigned type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void Click(int x, int y) {
  PushButton(SDL_MOUSEBUTTONDOWN, x, y);
  PushButton(SDL_MOUSEBUTTONUP, x, y);
}

std::shared_ptr<Sprite> SolidSprite(Rgba32 color, int width, int height) {
  auto texture = std::make_shared<Texture>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, color);
  return Sprite::Create(std::move(texture));
}

void RenderTest::SetUp() {
  QuietSdlEnvironment();
  window::WindowOptions options;
  options.mode = window::WindowOptions::Mode::Offscreen;
  options.width = kWidth;
  options.height = kHeight;
  options.audio = false;
  std::string error;
  host_ = window::WindowHost::Create(options, &error);
  ASSERT_TRUE(host_) << error;
  host_->Attach(harness().engine());
}

void RenderTest::TearDown() {
  // The host is null when SetUp failed, and TearDown still runs then.
  if (host_) host_->Detach();
  host_.reset();
}

Texture RenderTest::Frame() {
  host_->PumpEvents();
  Step();
  auto frame = host_->ReadFrame();
  // A failed read is recorded without ending the test, and the caller gets an empty texture.
  EXPECT_TRUE(frame);
  host_->Present();
  return frame ? std::move(*frame) : Texture();
}

GameObject* RenderTest::AddCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 5; });
  return cam;
}

SpriteRenderer* RenderTest::AddSprite(const std::string& name, Vector3 position, std::shared_ptr<Sprite> sprite,
                                      int order) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(position);
  // The setup refers to this function's locals and moves the sprite out, so it must run once,
  // before AddComponent returns.
  return go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
    r.sprite = std::move(sprite);
    r.sortingOrder = order;
  });
}

GameObject* RenderTest::AddCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<Canvas>([&](Canvas& c) { c.sortingOrder = sortingOrder; });
  return go;
}

// Places the element's centre relative to its parent's, y upwards. On an unscaled canvas in a 1280
// x 800 window, x -300 with width 200 puts the left edge at 640 - 300 - 100 = 240.
GameObject* RenderTest::AddElement(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->AddComponent<RectTransform>([&](RectTransform& r) {
    r.anchoredPosition = at;
    r.sizeDelta = size;
  });
  return go;
}

Image* RenderTest::AddImage(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color color,
                            std::shared_ptr<Sprite> sprite) {
  GameObject* go = AddElement(parent, name, at, size);
  return go->AddComponent<Image>([&](Image& i) {
    i.color = color;
    i.sprite = std::move(sprite);
  });
}

Text* RenderTest::AddText(GameObject* parent, const std::string& name, Vector2 at, Vector2 size,
                          const std::string& text, int fontSize, TextAnchor alignment, bool rightToLeft) {
  GameObject* go = AddElement(parent, name, at, size);
  return go->AddComponent<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.rightToLeft = rightToLeft;
    t.color = {0, 0, 0, 1};
  });
}

// Each channel, alpha included, may differ by up to the tolerance itself: 214 with tolerance 8
// accepts 206 to 222.
bool Near(Rgba32 a, Rgba32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

std::string Describe(Rgba32 c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
  return buf;
}

InkBox FindInk(const Texture& frame, Rgba32 background, int threshold, int x0, int y0, int x1, int y1) {
  // Starts inside out so that the first ink pixel sets all four sides: for x 10 to 20, left starts
  // at 20 and right at 9, and ink at 15 makes both 15. Both ends of the area are scanned.
  InkBox box{x1, y1, x0 - 1, y0 - 1};
  bool any = false;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (!Near(frame.GetPixel(x, y), background, threshold)) {
        any = true;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  // Without ink the inside-out box must not escape, so a default one is returned, which callers
  // test with empty().
  return any ? box : InkBox{};
}

}  // namespace render_testing
