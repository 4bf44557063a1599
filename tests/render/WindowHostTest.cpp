// The window host between SDL and the engine: mouse as the touch pointer, Escape as the back key, the
// screen's size and turns, the overlays and their close control, pictures uploaded once and released with
// their owners, and a lost renderer made again.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/media/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/Counting.h"
#include "window/SdlRenderer.h"
#include "window/text/FontSet.h"
#include "window/text/Utf8.h"

using namespace engine;
using render_testing::Describe;
using render_testing::Near;
using render_testing::SolidSprite;

namespace {

// Only queues the event: SDL copies it, so the local may go, and nothing reaches the input until
// the next Frame() or PumpEvents(). Positions are window pixels counted from the top left. `held`
// matters for motion alone, where it becomes the left-button mask; for a press or a release the
// type alone decides the state.
void PushMouse(Uint32 type, int x, int y, bool held) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  SDL_PushEvent(&e);
}

// Queues a press with no release after it. Only the key code is filled in, the scan code stays
// zero.
void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
}

class Host : public render_testing::RenderTest {};

TEST_F(Host, TheMouseIsTheTouchPointerWithTheScreensOriginAtTheBottomLeft) {
  // Window row 50, counted from the top, has to read as kHeight - 50, since the engine counts rows
  // from the bottom.
  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 50, true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition().x, 100);
  EXPECT_EQ(Input::mousePosition().y, kHeight - 50);
  PushMouse(SDL_MOUSEMOTION, 150, 60, true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition().x, 150);
  PushMouse(SDL_MOUSEMOTION, 400, 400, false);  // a hover is not a touch
  PushMouse(SDL_MOUSEBUTTONUP, 160, 70, false);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition().x, 160);

  // A click on a sprite's collider reaches its handler through the main camera.
  AddCamera();
  // The other tests find the view's centre at pixel (640, 400), and a world unit is 80 pixels
  // here. So world (2, 1) lies at x = 640 + 2 * 80 = 800 and, with rows running down, y = 400 - 80
  // = 320, where the click goes.
  auto* wolf = AddSprite("Wolf", {2, 1, 0}, SolidSprite({200, 0, 0, 255}, 100, 100));
  // One unit square, so it takes presses from about 760 to 840 across and 280 to 360 down.
  wolf->gameObject()->AddComponent<BoxCollider2D>([](BoxCollider2D& b) { b.size = {1, 1}; });
  auto* counter = wolf->gameObject()->AddComponent<testing_support::ClickCount>();
  // Press and release are queued together, before any frame runs. The click must survive that, and
  // the spare frames would show a second one.
  PushMouse(SDL_MOUSEBUTTONDOWN, 800, 320, true);
  PushMouse(SDL_MOUSEBUTTONUP, 800, 320, false);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(Host, EscapeIsTheBackKey) {
  PushKey(SDLK_ESCAPE);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // No key release was sent: the "down" answer must lapse by itself after one frame.
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  PushKey(SDLK_a);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(Host, ClosingTheWindowEndsThePumping) {
  // Shows that pumping goes on while no quit is queued, so the false below comes from SDL_QUIT.
  EXPECT_TRUE(host().PumpEvents());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(host().PumpEvents());
}

TEST_F(Host, TheScreenIsTheOutputAndFollowsTheAppTurningIt) {
  EXPECT_EQ(Screen::width(), kWidth);
  EXPECT_EQ(Screen::height(), kHeight);
  // Set between frames, so the very next frame already has width and height swapped.
  Screen::SetOrientation(ScreenOrientation::Portrait);
  const Texture portrait = Frame();
  EXPECT_EQ(portrait.width(), kHeight);
  EXPECT_EQ(portrait.height(), kWidth);
  EXPECT_EQ(Screen::width(), kHeight);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);

  // Turned within a frame (after the events): that frame is fitted into the output, later ones fill it.
  AddCamera();
  // Larger than the view in both orientations: a pixel that is not green can only be a bar.
  AddSprite("Wall", {0, 0, 0}, SolidSprite({0, 200, 0, 255}, 4000, 4000));
  // The steps are run by hand in place of Frame(), to slip the turn in after the events are pumped
  // and before the app is stepped and drawn.
  host().PumpEvents();
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  Step();
  const auto fitted = host().ReadFrame();
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->width(), kHeight);
  // The output is still portrait while the picture is landscape. A 1280 by 800 picture in an 800
  // by 1280 output, for example, shrinks to 800 by 500 and leaves bars of 390 rows, so row 10 is
  // black and the middle row green.
  EXPECT_TRUE(Near(fitted->GetPixel(kHeight / 2, 10), {0, 0, 0, 255}, 0))
      << "bars above and below " << Describe(fitted->GetPixel(kHeight / 2, 10));
  EXPECT_TRUE(Near(fitted->GetPixel(kHeight / 2, kWidth / 2), {0, 200, 0, 255}, 2))
      << Describe(fitted->GetPixel(kHeight / 2, kWidth / 2));
  // Finishes the frame begun by hand before Frame() starts the next.
  host().Present();
  const Texture landscape = Frame();
  EXPECT_EQ(landscape.width(), kWidth);
  EXPECT_TRUE(Near(landscape.GetPixel(kWidth / 2, 10), {0, 200, 0, 255}, 2));
}

TEST_F(Host, PicturesAreUploadedOncePerChangeAndReleasedWithTheirOwner) {
  AddCamera();
  auto texture = std::make_shared<Texture>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, {255, 0, 0, 255});
  auto* r = AddSprite("Pic", {0, 0, 0}, Sprite::Create(texture));
  window::TextureCache& cache = host().renderer().textures();
  Frame();
  // A baseline: the checks below compare against it and do not depend on how many uploads came
  // before.
  const auto uploads = cache.uploads();
  EXPECT_EQ(cache.size(), 1u);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(cache.uploads(), uploads) << "a steady picture is not uploaded again";

  // A changed picture (a video's next frame) is uploaded again and shows.
  texture->SetPixel(32, 32, {0, 0, 255, 255});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, {0, 0, 255, 255});
  const Texture blue = Frame();
  // The 4097 SetPixel calls since the last frame (one, then 64 * 64) cost a single upload, because
  // changes are picked up when drawing and not per pixel.
  EXPECT_EQ(cache.uploads(), uploads + 1);
  EXPECT_TRUE(Near(blue.GetPixel(640, 400), {0, 0, 255, 255}, 2)) << Describe(blue.GetPixel(640, 400));

  // The owner lets go: the copy goes too.
  DestroyImmediate(r->gameObject());
  texture.reset();
  Frame();
  Frame();
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(Host, ASteadyScaledPictureIsSmoothedOnceAndFollowsItsChanges) {
  AddCamera();
  // 64 x 64 pixels at 100 per unit drawn 51 pixels wide: smoothed into a copy once its size holds.
  auto texture = std::make_shared<Texture>(64, 64);
  // A ramp from 0 to 63 * 4 = 252, which still fits a byte. Its slope makes a shift between the
  // direct and the smoothed drawing show up as a colour difference.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, {static_cast<std::uint8_t>(x * 4), 0, 0, 255});
  auto* r = AddSprite("Ramp", {0, 0, 0}, Sprite::Create(texture));
  window::ScaledCopies& copies = host().renderer().scaled();
  const Texture first = Frame();
  const Texture second = Frame();
  const Texture third = Frame();
  EXPECT_EQ(copies.size(), 1u);
  // The picture spans about 614 to 666, so these columns keep clear of its edges. One screen pixel
  // covers 64 / 51 = 1.25 texture columns, or 5 levels of red, so a tolerance of 12 allows a shift
  // of about two pixels.
  for (int x = 620; x < 660; x += 3) {
    EXPECT_TRUE(Near(first.GetPixel(x, 400), third.GetPixel(x, 400), 12)) << x;
    EXPECT_TRUE(Near(second.GetPixel(x, 400), third.GetPixel(x, 400), 12)) << x;
  }
  // A new picture in the same texture shows at once.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, {0, 0, 255, 255});
  // Checked on the first frame after the change, so a smoothed copy of the old ramp must not be
  // drawn even once.
  EXPECT_TRUE(Near(Frame().GetPixel(640, 400), {0, 0, 255, 255}, 2));
  // Growing every frame: drawn directly, no copy per size.
  for (int i = 1; i <= 10; ++i) {
    // Scales 1.1 to 2.0 give ten different widths, from about 56 to 102 pixels. A copy for each
    // would break the limit of two below.
    r->transform()->SetLocalScale({1 + i * 0.1f, 1 + i * 0.1f, 1});
    Frame();
  }
  EXPECT_LE(copies.size(), 2u);
  EXPECT_TRUE(Near(Frame().GetPixel(640, 400), {0, 0, 255, 255}, 2));
}

TEST_F(Host, ALostRendererIsMadeAgainAndDrawsTheSameWithoutLeaking) {
  AddCamera();
  AddSprite("Pic", {0, 0, 0}, SolidSprite({10, 120, 250, 255}, 200, 200));
  GameObject* canvas = AddCanvas("Canvas");
  AddText(canvas, "Title", {0, 300}, {800, 100}, "گرگ و دخترک", 48, TextAnchor::MiddleCenter, true);
  const Texture before = Frame();
  // The renderer is asked for through host() each time and not held in a reference, since the
  // reset below may replace it. The count carries on across the reset.
  const auto uploads = host().renderer().textures().uploads();
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&e);
  const Texture after = Frame();
  // One entry for the sprite: the old renderer's copy is not left beside the new one, and the
  // title's text is not counted in this cache.
  EXPECT_EQ(host().renderer().textures().size(), 1u);
  EXPECT_EQ(host().renderer().textures().uploads(), uploads + 1) << "uploaded again on the new renderer";
  int differing = 0;
  // Samples every third pixel each way with no tolerance, text included.
  for (int y = 0; y < kHeight; y += 3)
    for (int x = 0; x < kWidth; x += 3) differing += !Near(before.GetPixel(x, y), after.GetPixel(x, y), 0);
  EXPECT_EQ(differing, 0);
}

// Every letter of `text` is one the font draws (a missing one shows as some other shape).
bool FontHasEveryLetter(window::FontSet& fonts, const std::string& text) {
  // Whether a glyph exists does not depend on the size, so any size that opens will do. Without a
  // font the answer is false; an empty text gives true.
  TTF_Font* font = fonts.At(24);
  if (!font) return false;
  // Goes by code points, since a Persian letter takes more than one byte in UTF-8.
  for (char32_t c : window::DecodeUtf8(text))
    if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
  return true;
}

TEST_F(Host, TheCardsAChildSeesArePersianWithEveryLetterInTheFont) {
  window::FontSet fonts(window::FontSet::FindDefault());
  // Stops here when there is no font, as each check below would then fail for that reason alone.
  ASSERT_NE(fonts.At(24), nullptr) << "no font installed (scripts/install-deps.sh)";
  EXPECT_FALSE(FontHasEveryLetter(fonts, "×")) << "the check sees a letter the font lacks";
  for (const char* text : {window::kPageCardTitle, window::kPageCardHint, window::kPageCardClose, window::kWebViewLoading,
                           window::kAdLabel, window::kAdClose, window::kAdDone}) {
    EXPECT_TRUE(FontHasEveryLetter(fonts, text)) << text;
    // The range test comes first because isalpha is defined only for unsigned char values and EOF.
    // Digits and punctuation pass.
    for (char32_t c : window::DecodeUtf8(text))
      EXPECT_FALSE(c < 0x80 && std::isalpha(static_cast<int>(c))) << text << ": no Latin letters";
  }
}

TEST_F(Host, TheToastAndThePageCardAreDrawnOverTheApp) {
  AddCamera();
  AddSprite("Wall", {0, 0, 0}, SolidSprite({0, 200, 0, 255}, 4000, 4000));
  std::optional<std::string> toast = "اتصال به اینترنت برقرار نیست";
  std::optional<window::PageCard> page;
  int closes = 0, backs = 0;
  window::WindowOverlays overlays;
  // The callbacks refer to the locals, so changing `toast` or `page` shows in the next frame
  // without another SetOverlays.
  overlays.toast = [&] { return toast; };
  overlays.page = [&] { return page; };
  overlays.closePage = [&] { ++closes; };
  overlays.backKey = [&] { ++backs; };
  host().SetOverlays(overlays);
  Texture frame = Frame();
  // The toast's dark box near the bottom, with light letters in it.
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2 - 300, kHeight - 120), {35, 60, 35, 255}, 12))
      << Describe(frame.GetPixel(kWidth / 2 - 300, kHeight - 120));
  const auto letters = render_testing::FindInk(frame, {35, 60, 35, 255}, 100, kWidth / 2 - 400, kHeight - 170,
                                               kWidth / 2 + 400, kHeight - 90);
  EXPECT_FALSE(letters.empty());
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, 200), {0, 200, 0, 255}, 2)) << "the app shows around it";

  toast.reset();
  page = window::PageCard{"کارتون", "http://127.0.0.1:8470/cartoon/play.html?id=163"};
  frame = Frame();
  const auto l = window::PageCardLayout::For(kWidth, kHeight);
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, kHeight / 2 + 150), {250, 250, 250, 255}, 2)) << "the card covers the app";
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, 5), {32, 33, 36, 255}, 2)) << "its bar";
  EXPECT_FALSE(render_testing::FindInk(frame, {250, 250, 250, 255}, 60, 0, static_cast<int>(l.address.y), kWidth - 1,
                                       static_cast<int>(l.address.y + l.address.height))
                   .empty())
      << "its line for the child";

  // Presses go to the card, not the app; the close control closes once, on release over it.
  const int cx = static_cast<int>(l.close.center().x), cy = static_cast<int>(l.close.center().y);
  PushMouse(SDL_MOUSEBUTTONDOWN, kWidth / 2, kHeight / 2, true);
  PushMouse(SDL_MOUSEBUTTONUP, cx, cy, false);
  Frame();
  // The press was pumped in this very frame, so a false here means the card kept it from the app.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(closes, 0) << "a press that began elsewhere";
  PushMouse(SDL_MOUSEBUTTONDOWN, cx, cy, true);
  PushMouse(SDL_MOUSEBUTTONUP, cx, cy, false);
  Frame();
  // closePage only counts here and leaves `page` set, so the card is still up to meet the Escape
  // that follows.
  EXPECT_EQ(closes, 1);
  PushKey(SDLK_ESCAPE);
  Frame();
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "the card takes the back key";

  page.reset();
  Frame();  // the card is gone from the screen
  PushKey(SDLK_ESCAPE);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(backs, 1);
}

}  // namespace
