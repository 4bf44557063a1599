// What the window draws for the simulated ad networks and the web views, fed by the player as in a run: the
// placeholder ad with its countdown and close control, banner strips at their edges, and a web view's card
// in its rectangle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/PlayerWindow.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/Services.h"
#include "platform/adnetworks/SimulatedAdNetworks.h"
#include "platform/webview/DesktopWebView.h"
#include "tests/render/RenderTestSupport.h"
#include "window/Overlays.h"

using namespace engine;
using render_testing::Click;
using render_testing::Describe;
using render_testing::FindInk;
using render_testing::Near;

namespace {

// The colours the tests expect to read back from drawn frames. kApp is the fill that SetUp gives
// the app's button, so finding it means that nothing lies on top at that point.
constexpr Rgba32 kApp{0, 160, 0, 255};
constexpr Rgba32 kAdBackground{26, 35, 126, 255};
constexpr Rgba32 kBannerFill{255, 236, 179, 255};
constexpr Rgba32 kCard{236, 239, 241, 255};

// Sets up the overlays over a green app button that fills the window. Tests read pixels to see
// what was drawn and appPresses to see whether a click got through.
class AdOverlays : public render_testing::RenderTest {
 protected:
  // The base class comes first because the canvas and host used below depend on it. Both services
  // are installed before the overlays are set, so the overlays draw from the same objects the
  // tests change.
  void SetUp() override {
    RenderTest::SetUp();
    networks = std::make_shared<platform::SimulatedAdNetworks>();
    platform::Services::SetSimulatedAdNetworks(networks);
    views = std::make_shared<platform::DesktopWebViewService>();
    platform::Services::SetWebView(views);
    host().SetOverlays(storybook::DesktopOverlays());
    // The app: a full-screen button that counts its presses.
    GameObject* canvas = AddCanvas("App");
    // The green of 160.0f / 255 comes back as 160 in an 8-bit pixel, which is kApp.
    appButton = AddImage(canvas, "Button", {0, 0}, {kWidth, kHeight}, {0, 160.0f / 255, 0, 1})
                    ->gameObject()
                    ->AddComponent<Button>();
    appButton->onClick.AddListener([this] { ++appPresses; });
  }
  // Services outlives the fixture, so the simulated networks are taken out again and do not reach
  // the next test.
  void TearDown() override {
    platform::Services::SetSimulatedAdNetworks(nullptr);
    RenderTest::TearDown();
  }

  // Returns the ad's id; the tests take any value but 0 as opened. The callback keeps the pointer,
  // so closed must live as long as the ad can. It stays empty until the ad ends and then tells
  // whether it was watched.
  uint64_t OpenVideo(double seconds, std::optional<bool>* closed) {
    platform::SimulatedAdBehaviour behaviour;
    behaviour.adSeconds = seconds;
    return networks->stage().Open(platform::AdNetwork::Tapsell, platform::AdKind::Video, "zone", behaviour, false,
                                  [closed](bool watched) { *closed = watched; });
  }

  std::shared_ptr<platform::SimulatedAdNetworks> networks;
  std::shared_ptr<platform::DesktopWebViewService> views;
  Button* appButton = nullptr;
  int appPresses = 0;
};

TEST_F(AdOverlays, APlaceholderAdCoversTheAppWithItsCountdownAndClosesOnItsControl) {
  Texture frame = Frame();
  // Reads the app's colour before any ad is open; without this, a check for the ad's colour would
  // not prove that something changed.
  ASSERT_TRUE(Near(frame.GetPixel(kWidth / 2, kHeight / 2), kApp, 2)) << Describe(frame.GetPixel(kWidth / 2, kHeight / 2));

  std::optional<bool> closed;
  ASSERT_NE(OpenVideo(30, &closed), 0u);
  frame = Frame();
  // Probes and clicks take their places from the layout for this window size, so they move with it
  // instead of relying on fixed numbers.
  const window::AdLayout l = window::AdLayout::For(kWidth, kHeight);
  EXPECT_TRUE(Near(frame.GetPixel(20, kHeight - 20), kAdBackground, 2)) << "it covers the app";
  // Looks inside the countdown's rectangle for pixels that stand out from the ad's background; an
  // empty result would mean no text was drawn there.
  EXPECT_FALSE(FindInk(frame, kAdBackground, 80, static_cast<int>(l.countdown.x), static_cast<int>(l.countdown.y),
                       static_cast<int>(l.countdown.x + l.countdown.width), static_cast<int>(l.countdown.y + l.countdown.height))
                   .empty())
      << "the countdown";
  const int cx = static_cast<int>(l.close.center().x), cy = static_cast<int>(l.close.center().y);
  // Sampled three pixels in from the corner, so that the fill is read and not a mark in the middle
  // of the control.
  const Rgba32 locked = frame.GetPixel(static_cast<int>(l.close.x) + 3, static_cast<int>(l.close.y) + 3);
  EXPECT_TRUE(Near(locked, {120, 120, 120, 255}, 2)) << "greyed while it cannot close: " << Describe(locked);

  // Presses go to the placeholder only; its locked control does not close it.
  Click(kWidth / 2, kHeight / 2);
  Click(cx, cy);
  // Clicks take effect as frames run, so a few must pass before their absence of effect means
  // anything.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(appPresses, 0);
  EXPECT_TRUE(networks->stage().current());
  EXPECT_FALSE(closed);

  // A short ad whose countdown has ended: the control is live and a click closes it as watched.
  networks->stage().Withdraw(networks->stage().current()->id);
  // With zero seconds the countdown is over from the start, so the control is live in the first
  // frame and the test need not wait.
  ASSERT_NE(OpenVideo(0, &closed), 0u);
  frame = Frame();
  const Rgba32 live = frame.GetPixel(static_cast<int>(l.close.x) + 3, static_cast<int>(l.close.y) + 3);
  EXPECT_TRUE(Near(live, {229, 57, 53, 255}, 2)) << Describe(live);
  Click(cx, cy);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(networks->stage().current());
  // The callback has run and reported true. An empty value would mean it was never called, and
  // false that the ad counted as not watched.
  EXPECT_EQ(closed, std::optional<bool>(true));
  EXPECT_EQ(appPresses, 0);
  frame = Frame();
  EXPECT_TRUE(Near(frame.GetPixel(20, kHeight - 20), kApp, 2)) << "the app again";
}

TEST_F(AdOverlays, BannerStripsSitAtTheirEdgesOverTheApp) {
  networks->stage().PlaceBanner(platform::AdNetwork::Deema, "1003", platform::BannerEdge::Bottom,
                                platform::BannerSide::Center);
  // Only the top banner's id is kept, because only that one is removed later.
  const uint64_t top = networks->stage().PlaceBanner(platform::AdNetwork::Adivery, "key", platform::BannerEdge::Top,
                                                     platform::BannerSide::Left);
  Texture frame = Frame();
  // A default banner sits at the bottom centre, as the next two checks show: its middle is half
  // the window's width and its lower edge is the window's.
  const engine::Rect bottom = window::BannerRect({}, kWidth, kHeight);
  EXPECT_NEAR(bottom.x + bottom.width / 2, kWidth / 2.0f, 1);
  EXPECT_NEAR(bottom.y + bottom.height, kHeight, 1);
  // Ten pixels in from the left end and halfway down the strip, to read its fill away from its
  // middle.
  const int bx = static_cast<int>(bottom.x + 10), by = static_cast<int>(bottom.y + bottom.height / 2);
  EXPECT_TRUE(Near(frame.GetPixel(bx, by), kBannerFill, 2)) << Describe(frame.GetPixel(bx, by));
  EXPECT_TRUE(Near(frame.GetPixel(20, 20), kBannerFill, 2)) << "top left: " << Describe(frame.GetPixel(20, 20));
  EXPECT_TRUE(Near(frame.GetPixel(kWidth - 20, 20), kApp, 2)) << "not top right";
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, kHeight / 2), kApp, 2)) << "the app between them";

  networks->stage().RemoveBanner(top);
  frame = Frame();
  EXPECT_TRUE(Near(frame.GetPixel(20, 20), kApp, 2)) << "a removed banner leaves";
}

TEST_F(AdOverlays, AShownWebViewIsACardInItsRectangleUntilItsFirstPicture) {
  std::unique_ptr<platform::WebView> view = views->Create();
  // Engine screen pixels, origin at the bottom left.
  view->SetFrame({100, 100, 600, 400});
  view->Load("http://127.0.0.1:8470/cartoon/play.html?id=201");
  Texture frame = Frame();
  // The point lies well inside the rectangle, which spans columns 100 to 700 and rows 300 to 700.
  // The page has been asked for, but until Show nothing is drawn.
  EXPECT_TRUE(Near(frame.GetPixel(400, 400), kApp, 2)) << "hidden: not drawn";

  view->Show();
  frame = Frame();
  // Window rows: from 800 - 100 - 400 = 300 to 700.
  EXPECT_TRUE(Near(frame.GetPixel(110, 690), kCard, 2)) << Describe(frame.GetPixel(110, 690));
  // Three points, each ten pixels outside one edge, pin down the rectangle. They also catch a
  // missing flip of the vertical axis: the card would then cover rows 100 to 500 and the point at
  // row 290 would show it.
  EXPECT_TRUE(Near(frame.GetPixel(90, 690), kApp, 2)) << "left of it";
  EXPECT_TRUE(Near(frame.GetPixel(110, 290), kApp, 2)) << "above it";
  EXPECT_TRUE(Near(frame.GetPixel(110, 710), kApp, 2)) << "below it";
  // The searched area, columns 120 to 680 and rows 400 to 640, lies wholly inside the card, so
  // what stands out there is drawn on the card and is not the app around it.
  EXPECT_FALSE(FindInk(frame, kCard, 80, 120, 400, 680, 640).empty()) << "its line that the page is on its way";

  view->Hide();
  frame = Frame();
  EXPECT_TRUE(Near(frame.GetPixel(110, 690), kApp, 2));
}

}  // namespace
