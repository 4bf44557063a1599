// The keyboard in the window: SDL's keys reach the app's focus, the ring is drawn around the focused control
// and only there, Enter presses it, M mutes, and a click of the mouse hides the ring.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/KeyboardFocus.h"
#include "engine/media/AudioChannel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::Rgba32;
using render_testing::Near;

constexpr Rgba32 kRing{255, 214, 0, 255};

void PressKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
}

class FocusRing : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    harness().engine().AddFrameHook(engine::FrameHook::Input, [] { engine::KeyboardFocus::Update(); });
    engine::GameObject* canvas = AddCanvas("App");
    for (auto [name, x, presses] : {std::tuple{"Left", -300.0f, &leftPresses}, std::tuple{"Right", 300.0f, &rightPresses}}) {
      auto* button = AddImage(canvas, name, {x, 0}, {200, 120}, {0, 0.6f, 0, 1})->gameObject()->AddComponent<engine::Button>();
      button->onClick.AddListener([presses] { ++*presses; });
    }
  }
  // Window pixels: the controls' left edges are at x 240 and 840, their rows from y 340 to 460.
  bool RingLeftOf(const engine::Texture& frame, int edgeX) { return Near(frame.GetPixel(edgeX - 6, 400), kRing, 8); }

  int leftPresses = 0;
  int rightPresses = 0;
};

TEST_F(FocusRing, TabMovesTheRingEnterPressesMMutesAndAClickHidesIt) {
  engine::Texture frame = Frame();
  EXPECT_FALSE(RingLeftOf(frame, 240));
  EXPECT_FALSE(RingLeftOf(frame, 840));

  PressKey(SDLK_TAB);
  frame = Frame();
  EXPECT_TRUE(RingLeftOf(frame, 840)) << "Persian order: the right one first";
  EXPECT_FALSE(RingLeftOf(frame, 240));

  PressKey(SDLK_TAB);
  frame = Frame();
  EXPECT_TRUE(RingLeftOf(frame, 240));
  EXPECT_FALSE(RingLeftOf(frame, 840));

  PressKey(SDLK_RETURN);
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(leftPresses, 1);
  EXPECT_EQ(rightPresses, 0);

  PressKey(SDLK_m);
  Frame();
  EXPECT_TRUE(engine::AudioChannels::allMuted());

  render_testing::Click(940, 400);
  Frame();
  frame = Frame();
  EXPECT_EQ(rightPresses, 1) << "the mouse still works";
  EXPECT_FALSE(RingLeftOf(frame, 240)) << "the mouse took over: no ring";
}

}  // namespace
