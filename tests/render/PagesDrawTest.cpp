// Whole pages as the player shows them: the start menu and a story page from the scene files, and a hub
// category page (a header and a grid of entries with icons and Persian titles, built in code as the hub lays
// it out). A steady frame shapes no text and uploads no picture: that work belongs to the frame that changes
// a label or a picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "ads/KelvanePlugin.h"
#include "app/BuildListSource.h"
#include "engine/media/Resources.h"
#include "engine/media/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "tests/render/RenderTestSupport.h"
#include "window/SdlRenderer.h"

using namespace engine;
using render_testing::Describe;

namespace {

std::size_t Colours(const Texture& frame) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < frame.height(); y += 3)
    for (int x = 0; x < frame.width(); x += 3) {
      const Rgba32 p = frame.GetPixel(x, y);
      colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
    }
  return colours.size();
}

// The player's scene files in an engine drawing into an offscreen window.
class Pages : public ::testing::Test {
 protected:
  void SetUp() override {
    render_testing::QuietSdlEnvironment();
    Resources::SetRoot(STORYBOOK_ASSETS);
    std::string why;
    ASSERT_TRUE(render_testing::StartSceneFileWindow(harness_, host, 0, 0, why)) << why;
  }
  void TearDown() override {
    host.reset();
    harness_.reset();
    Resources::SetRoot(previousRoot_);
  }
  testing_support::EngineHarness& harness() { return *harness_; }

  std::unique_ptr<window::WindowHost> host;

 private:
  const std::filesystem::path previousRoot_ = Resources::root();
  std::optional<testing_support::EngineHarness> harness_;
};

TEST_F(Pages, TheStartMenuFromTheSceneFilesIsDrawnWithItsButtons) {
  SceneManager::LoadScene("00");
  for (int i = 0; i < 90; ++i) {
    host->PumpEvents();
    harness().Step();
    host->Present();
  }
  ASSERT_EQ(SceneManager::GetActiveScene().name, "00");
  // The cartoon promotion opens over the menu; it is closed first.
  GameObject* close = GameObject::Find("VelmoraAds/Panel/Close");
  ASSERT_NE(close, nullptr);
  harness().Tap(*close);
  for (int i = 0; i < 5; ++i) {
    harness().Step();
    host->Present();
  }
  const auto frame = host->ReadFrame();
  ASSERT_TRUE(frame);
  EXPECT_GT(Colours(*frame), 50u) << "pictures, not a flat screen";
  // The play button sits in the middle of the menu canvas: a green picture.
  const Rgba32 play = frame->GetPixel(frame->width() / 2 - 40, frame->height() / 2);
  EXPECT_GT(play.g, play.r + 40) << Describe(play);
  EXPECT_GT(play.g, play.b + 40) << Describe(play);
}

TEST_F(Pages, TheOwnFullScreenPromotionDrawsItsCloseControlOverThePictureAndAClickClosesIt) {
  SceneManager::LoadScene("Splash");
  harness().StepFrames(2);
  advertising::KelvanePlugin* ads = advertising::KelvanePlugin::USE.get().get();
  ASSERT_NE(ads, nullptr);
  GameObject* panel = ads->transform()->GetChild(4)->gameObject();
  Image* picture = panel->transform().Find("Holder/Frame/Picture")->gameObject()->GetComponent<Image>();
  picture->sprite = render_testing::SolidSprite({30, 90, 200, 255}, 16, 16);
  ads->ourAdsFullScreenDownloaded = true;  // as after its picture has loaded
  ads->OurAdsShowFullScreen();
  for (int i = 0; i < 3; ++i) {
    harness().Step();
    host->Present();
  }
  const auto frame = host->ReadFrame();
  ASSERT_TRUE(frame);
  const Rgba32 middle = frame->GetPixel(frame->width() / 2, frame->height() / 2);
  EXPECT_TRUE(render_testing::Near(middle, {30, 90, 200, 255}, 8)) << Describe(middle);
  // The close control sits at the picture's upper right corner, drawn over it.
  GameObject* close = panel->transform().Find("BtnClose")->gameObject();
  const Vector2 at = harness().ScreenPointOf(*close);
  const Rgba32 onClose = frame->GetPixel(static_cast<int>(at.x), frame->height() - 1 - static_cast<int>(at.y));
  EXPECT_GT(onClose.r, 150) << "the red and white close picture, not the promotion nor the black around it: "
                            << Describe(onClose);
  harness().Tap(*close);
  EXPECT_FALSE(panel->activeSelf());
}

// Shaping and upload calls during `frames` drawn frames.
struct FrameWork {
  std::uint64_t shaped = 0, uploads = 0;
};
FrameWork Work(window::WindowHost& host, const std::function<void()>& frame, int frames) {
  const auto shaped = host.shapingCalls();
  const auto uploads = host.renderer().textures().uploads();
  for (int i = 0; i < frames; ++i) frame();
  return {host.shapingCalls() - shaped, host.renderer().textures().uploads() - uploads};
}

TEST_F(Pages, AStoryPageInItsSteadyFramesShapesAndUploadsNothing) {
  const auto frame = [&] {
    host->PumpEvents();
    harness().Step();
    host->Present();
  };
  SceneManager::LoadScene("Scene01");
  const FrameWork first = Work(*host, frame, 120);  // the page comes up, its props pulse and swing
  ASSERT_EQ(SceneManager::GetActiveScene().name, "Scene01");
  EXPECT_GT(first.uploads, 0u) << "the page's pictures were uploaded when they first showed";
  const FrameWork steady = Work(*host, frame, 60);
  EXPECT_EQ(steady.shaped, 0u);
  EXPECT_EQ(steady.uploads, 0u);
  EXPECT_GT(host->lastFrame().commands.size(), 3u) << "the steady frames still draw the page";
}

class HubPage : public render_testing::RenderTest {};

TEST_F(HubPage, ACategoryPageShowsItsHeaderIconsAndTitles) {
  GameObject* canvas = AddCanvas("MenuCanvas");
  canvas->AddComponent<CanvasScaler>([](CanvasScaler& s) {
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1920, 1080};
    s.matchWidthOrHeight = 0.5f;
  });
  AddImage(canvas, "Background", {0, 0}, {1920, 1080}, {0.98f, 0.95f, 0.88f, 1});
  GameObject* header = AddImage(canvas, "Header", {0, 480}, {1920, 120}, {0.85f, 0.3f, 0.3f, 1})->gameObject();
  Text* title = AddText(header, "title", {0, 0}, {1200, 100}, "کارتون‌های قصه", 56, TextAnchor::MiddleCenter, true);
  title->color = {1, 1, 1, 1};
  for (int i = 0; i < 40; ++i) {
    GameObject* entry = AddImage(canvas, "Entry", {-770.0f + (i % 8) * 220.0f, 300.0f - (i / 8) * 180.0f}, {200, 170},
                                 {1, 1, 1, 1})->gameObject();
    const auto shade = static_cast<std::uint8_t>(40 + i * 5);
    AddImage(entry, "icon", {0, 20}, {110, 110}, {1, 1, 1, 1}, render_testing::SolidSprite({shade, 90, 200, 255}, 16, 16));
    AddText(entry, "title", {0, -62}, {196, 44}, "شنل قرمزی " + std::to_string(i + 1), 24, TextAnchor::MiddleCenter, true);
  }
  const Texture frame = Frame();
  // 1280 x 800 against 1920 x 1080 at match 0.5: UI units are about 0.70 pixels.
  const float s = std::sqrt((1280.0f / 1920) * (800.0f / 1080));
  int iconsSeen = 0, titlesInked = 0;
  for (int i = 0; i < 40; ++i) {
    const float cx = 640 + (-770.0f + (i % 8) * 220.0f) * s, cy = 400 - (300.0f - (i / 8) * 180.0f) * s;
    const Rgba32 icon = frame.GetPixel(static_cast<int>(cx), static_cast<int>(cy - 20 * s));
    iconsSeen += icon.b > 150 && icon.g < 120;
    const auto ink = render_testing::FindInk(frame, {255, 255, 255, 255}, 80, static_cast<int>(cx - 95 * s),
                                             static_cast<int>(cy + 45 * s), static_cast<int>(cx + 95 * s),
                                             static_cast<int>(cy + 80 * s));
    titlesInked += !ink.empty();
  }
  EXPECT_EQ(iconsSeen, 40);
  EXPECT_EQ(titlesInked, 40);
  const auto headerInk = render_testing::FindInk(frame, {217, 77, 77, 255}, 60, 200, 0, 1080, static_cast<int>(80 * s));
  EXPECT_FALSE(headerInk.empty()) << "the category's title";

  const auto step = [&] {
    host().PumpEvents();
    Step();
    host().Present();
  };
  const FrameWork steady = Work(host(), step, 30);
  EXPECT_EQ(steady.shaped, 0u) << "the same 41 labels again";
  EXPECT_EQ(steady.uploads, 0u) << "the same 40 icons again";
  title->text = "کارتون‌های تازه";
  const FrameWork changed = Work(host(), step, 1);
  EXPECT_GT(changed.shaped, 0u) << "the changed label is shaped again";
  EXPECT_EQ(changed.uploads, 0u);
  EXPECT_EQ(Work(host(), step, 5).shaped, 0u) << "and then kept";
}

}  // namespace
