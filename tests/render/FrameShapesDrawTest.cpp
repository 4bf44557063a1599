// Windows of other shapes than the app's 16:10 frame: the frame is scaled to fit and centred, every camera and
// canvas lays out inside it, nothing is drawn on the black bars beside or above it, and a popup's dimming
// reaches every edge of the frame. Pictures of each shape go to $RENDER_PICTURES_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/BuildListSource.h"
#include <SDL.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/media/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/render/RenderTestSupport.h"

using namespace engine;
using render_testing::Describe;

namespace {

struct Shape {
  int width, height;
  window::Box frame;  // where the 16:10 frame lies
};

class FrameShapes : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    render_testing::QuietSdlEnvironment();
    Resources::SetRoot(STORYBOOK_ASSETS);
    std::string why;
    ASSERT_TRUE(render_testing::StartSceneFileWindow(harness_, host, GetParam().width, GetParam().height, why)) << why;
  }
  void TearDown() override {
    host.reset();
    harness_.reset();
    Resources::SetRoot(previousRoot_);
  }

  Texture Frames(int count) {
    for (int i = 0; i < count; ++i) {
      host->PumpEvents();
      harness_->Step();
      host->Present();
    }
    std::optional<Texture> frame = host->ReadFrame();
    EXPECT_TRUE(frame);
    return frame ? std::move(*frame) : Texture();
  }
  void Keep(const std::string& name) {
    const char* folder = std::getenv("RENDER_PICTURES_DIR");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    host->SaveScreenshot(std::filesystem::path(folder) /
                         (name + "-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png"));
  }
  testing_support::EngineHarness& harness() { return *harness_; }

  // Pixels outside the frame that are not black.
  int InkOnBars(const Texture& t) const {
    const window::Box f = GetParam().frame;
    int ink = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        if (x >= f.x && x < f.x + f.width && y >= f.y && y < f.y + f.height) continue;
        const Rgba32 p = t.GetPixel(x, y);
        if (p.r | p.g | p.b) ++ink;
      }
    return ink;
  }

  std::unique_ptr<window::WindowHost> host;

 private:
  const std::filesystem::path previousRoot_ = Resources::root();
  std::optional<testing_support::EngineHarness> harness_;
};

int Brightness(Rgba32 p) { return p.r + p.g + p.b; }

TEST_P(FrameShapes, TheFrameKeepsItsShapeAndNothingDrawsOnTheBars) {
  const Shape shape = GetParam();
  EXPECT_EQ(host->frame(), shape.frame);
  EXPECT_EQ(Screen::width(), shape.frame.width);
  EXPECT_EQ(Screen::height(), shape.frame.height);
  SceneManager::LoadScene("Scene01");
  const Texture page = Frames(60);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "Scene01");
  Keep("page");
  EXPECT_EQ(InkOnBars(page), 0) << "props, the pause menu and the next button stay inside the frame";
  // The background reaches the frame's edges (no box inside the frame).
  const window::Box f = shape.frame;
  for (const auto& [x, y] : {std::pair{f.x + 1, f.y + f.height / 2}, {f.x + f.width - 2, f.y + f.height / 2},
                             {f.x + f.width / 2, f.y + 1}, {f.x + f.width / 2, f.y + f.height - 2}})
    EXPECT_GT(Brightness(page.GetPixel(x, y)), 60) << "at " << x << "," << y << " " << Describe(page.GetPixel(x, y));
}

TEST_P(FrameShapes, APopupsDimmingReachesEveryEdgeOfTheFrame) {
  SceneManager::LoadScene("00");
  const Texture dimmed = Frames(90);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "00");
  GameObject* close = GameObject::Find("VelmoraAds/Panel/Close");
  ASSERT_NE(close, nullptr) << "the cartoon promotion opens over the menu";
  Keep("menu-dimmed");
  EXPECT_EQ(InkOnBars(dimmed), 0);
  harness().Tap(*close);
  const Texture clear = Frames(10);
  EXPECT_EQ(InkOnBars(clear), 0);
  const window::Box f = GetParam().frame;
  // One pixel inside each edge, at a quarter and three quarters along it: darker under the dimming.
  for (int i = 1; i <= 3; i += 2)
    for (const auto& [x, y] : {std::pair{f.x, f.y + f.height * i / 4}, {f.x + f.width - 1, f.y + f.height * i / 4},
                               {f.x + f.width * i / 4, f.y}, {f.x + f.width * i / 4, f.y + f.height - 1}}) {
      const Rgba32 a = dimmed.GetPixel(x, y), b = clear.GetPixel(x, y);
      EXPECT_LT(Brightness(a) * 10, Brightness(b) * 6)
          << "at " << x << "," << y << ": dimmed " << Describe(a) << ", clear " << Describe(b);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameShapes,
                         ::testing::Values(Shape{1280, 800, {0, 0, 1280, 800}}, Shape{1280, 720, {64, 0, 1152, 720}},
                                           Shape{1200, 500, {200, 0, 800, 500}}, Shape{900, 700, {0, 69, 900, 563}}),
                         [](const auto& shape) {
                           return std::to_string(shape.param.width) + "x" + std::to_string(shape.param.height);
                         });

// A 1280 x 720 output holds the 1152 x 720 frame between bars 64 pixels wide: a press on a bar reaches nothing,
// a press in the frame lands at its point of the frame.
TEST(WideWindowPointer, APressOnABarReachesNothingAndOneInTheFrameLandsInFrameUnits) {
  render_testing::QuietSdlEnvironment();
  testing_support::EngineHarness harness;
  window::WindowOptions w;
  w.mode = window::WindowOptions::Mode::Offscreen;
  w.audio = false;
  w.outputWidth = 1280;
  w.outputHeight = 720;
  auto host = window::WindowHost::Create(w);
  ASSERT_TRUE(host);
  host->Attach(harness.engine());
  const auto frame = [&] {
    host->PumpEvents();
    harness.Step();
    host->Present();
  };
  frame();
  render_testing::PushButton(SDL_MOUSEBUTTONDOWN, 30, 300);
  frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the left bar";
  render_testing::PushButton(SDL_MOUSEBUTTONUP, 30, 300);
  frame();
  render_testing::PushButton(SDL_MOUSEBUTTONDOWN, 64 + 100, 50);
  frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition().x, 100);
  EXPECT_EQ(Input::mousePosition().y, 720 - 50);
  // Released over the right bar: the press still ends, at the frame's edge.
  render_testing::PushButton(SDL_MOUSEBUTTONUP, 1270, 50);
  frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition().x, 1151);
  host.reset();
}

}  // namespace
