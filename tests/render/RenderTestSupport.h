#pragma once
// An engine on the virtual clock drawing into an offscreen window host (SDL's software renderer, pinned),
// and small builders for scenes drawn in code.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "window/WindowHost.h"

namespace engine {
class Canvas;
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace render_testing {

// SDL without a display or sound card: no Wayland probe, no sound device.
void QuietSdlEnvironment();

// A left-button press or release (SDL_MOUSEBUTTONDOWN / UP) at window pixel (x, y), and a whole click,
// taken by the window's next PumpEvents.
void PushButton(unsigned type, int x, int y);
void Click(int x, int y);

// The player's scene files (from STORYBOOK_ASSETS, which the caller has made the resources root) in an
// engine, and an offscreen window attached to it, of the given size (0: the window's own); false with the
// reason when either cannot be had.
bool StartSceneFileWindow(std::optional<testing_support::EngineHarness>& harness,
                          std::unique_ptr<window::WindowHost>& host, int width, int height, std::string& why);

// A picture of one colour.
std::shared_ptr<engine::Sprite> SolidSprite(engine::Rgba32 color, int width, int height);

class RenderTest : public testing_support::EngineTest {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;

  void SetUp() override;
  void TearDown() override;

  window::WindowHost& host() { return *host_; }
  // One frame drawn (events pumped first), and its pixels.
  engine::Texture Frame();

  // A main camera at (0, 0, -10) with half-height 5 world units.
  engine::GameObject* AddCamera();
  engine::SpriteRenderer* AddSprite(const std::string& name, engine::Vector3 position,
                                    std::shared_ptr<engine::Sprite> sprite, int order = 0);
  // A screen-overlay canvas without a scaler (one UI unit per pixel).
  engine::GameObject* AddCanvas(const std::string& name, int sortingOrder = 0);
  // A child element centred at `at` (UI units from the canvas centre) of the given size.
  engine::GameObject* AddElement(engine::GameObject* parent, const std::string& name, engine::Vector2 at,
                                 engine::Vector2 size);
  engine::Image* AddImage(engine::GameObject* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          engine::Color color, std::shared_ptr<engine::Sprite> sprite = nullptr);
  engine::Text* AddText(engine::GameObject* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                        const std::string& text, int fontSize, engine::TextAnchor alignment, bool rightToLeft);

 private:
  std::unique_ptr<window::WindowHost> host_;
};

// Window pixels (origin top left) of a UI point given from the canvas centre, y up.
inline engine::Vector2 CanvasToWindow(engine::Vector2 at, int width, int height) {
  return {width / 2.0f + at.x, height / 2.0f - at.y};
}

bool Near(engine::Rgba32 a, engine::Rgba32 b, int tolerance);
std::string Describe(engine::Rgba32 c);

// The smallest box holding every pixel inside `area` that differs from `background` by more than
// `threshold` in some channel; empty (width 0) when none does.
struct InkBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  int width() const { return right - left + 1; }
  bool empty() const { return right < left; }
};
InkBox FindInk(const engine::Texture& frame, engine::Rgba32 background, int threshold, int x0, int y0, int x1, int y1);

}  // namespace render_testing
