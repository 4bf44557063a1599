// A web view on the real Chromium in the player's window: the page's screencast drawn into its rectangle,
// and a press there passed to the page.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/PlayerWindow.h"
#include "platform/Services.h"
#include "platform/devtools/SharedBrowser.h"
#include "platform/webview/ChromiumWebView.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::Rgba32;
using render_testing::Click;
using engine::Texture;

bool Near(Rgba32 a, Rgba32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class WebViewPicture : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    platform::devtools::SharedBrowserOptions o;
    o.executable = platform::devtools::DevToolsClient::Find("");
    ASSERT_FALSE(o.executable.empty()) << "Chromium is not installed (scripts/install-deps.sh)";
    shared = std::make_shared<platform::devtools::SharedBrowser>(o);
    views = std::make_shared<platform::ChromiumWebViewService>(shared);
    platform::Services::SetWebView(views);
    host().SetOverlays(storybook::DesktopOverlays());
  }
  void TearDown() override {
    view.reset();
    RenderTest::TearDown();
    platform::Services::SetWebView(nullptr);  // the browser goes within the test, not with the statics
  }
  // Draws frames (in real time, for the browser) until `pred` holds of the frame.
  bool FrameUntil(const std::function<bool(const Texture&)>& pred, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (pred(Frame())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  std::shared_ptr<platform::devtools::SharedBrowser> shared;
  std::shared_ptr<platform::ChromiumWebViewService> views;
  std::unique_ptr<platform::WebView> view;
};

TEST_F(WebViewPicture, ThePagesPictureFillsTheViewsRectangleAndAPressReachesThePage) {
  view = views->Create();
  view->SetFrame({100, 100, 600, 400});  // engine pixels, origin bottom left: window rows 300 to 700
  // Red until pressed, then blue.
  view->Load(
      "data:text/html,<body style='margin:0;height:100vh;background:%23ff0000' "
      "onmousedown=\"document.body.style.background='%230000ff'\"></body>");
  view->Show();
  const Rgba32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  ASSERT_TRUE(FrameUntil([&](const Texture& f) { return Near(f.GetPixel(400, 500), red, 24); }));
  const Texture frame = Frame();
  EXPECT_TRUE(Near(frame.GetPixel(110, 690), red, 24)) << "its corner";
  EXPECT_FALSE(Near(frame.GetPixel(90, 500), red, 24)) << "left of it";
  EXPECT_FALSE(Near(frame.GetPixel(400, 290), red, 24)) << "above it";

  Click(400, 500);
  ASSERT_TRUE(FrameUntil([&](const Texture& f) { return Near(f.GetPixel(400, 500), blue, 24); }));

  view->Hide();
  EXPECT_FALSE(Near(Frame().GetPixel(400, 500), blue, 24)) << "hidden: not drawn";
}

}  // namespace
