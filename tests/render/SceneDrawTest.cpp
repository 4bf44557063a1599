// Pixels of scenes drawn through the offscreen window: sprites by sorting order and depth, UI images with
// colour, alpha and canvas groups, canvases by their order, and screenshots as PNG files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Screen.h"
#include "engine/media/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/render/RenderTestSupport.h"

using namespace engine;
using render_testing::Describe;
using render_testing::Near;
using render_testing::SolidSprite;

namespace {

// Each test builds a small scene in code, draws it with Frame() and compares single pixels with
// colours worked out by hand. The points depend on the 1280 x 800 window and the camera's
// half-height of 5: a world point lands 80 pixels per unit from (640, 400), while a UI unit is one
// pixel, y up in both. Sprite scenes therefore call AddCamera() first, and the tests with only UI
// images draw without one. Tests that loop over cases destroy what a case added before the next
// begins. A tolerance of 0 is kept for plain black or white, and a small one allows for rounding
// elsewhere.
constexpr Rgba32 kRed{220, 30, 30, 255}, kBlue{30, 60, 220, 255}, kGreen{30, 180, 60, 255};

// Adds nothing to the fixture but a suite name; googletest makes a new instance for each TEST_F,
// so members such as the window host are not carried from one test to the next.
class SceneDraw : public render_testing::RenderTest {};

TEST_F(SceneDraw, AnEmptySceneIsTheClearColourAndAStoryLikeSceneIsNot) {
  // Drawn before any camera or object is added, so this also fixes the result of a frame without a
  // camera: opaque black at full window size.
  Texture empty = Frame();
  ASSERT_EQ(empty.width(), kWidth);
  ASSERT_EQ(empty.height(), kHeight);
  EXPECT_TRUE(Near(empty.GetPixel(640, 400), {0, 0, 0, 255}, 0));

  AddCamera();
  // 1600 x 1000 pixels at 100 per unit is 16 x 10 world units, which is 1280 x 800 on screen: the
  // picture just fills the window, so the corner sample at (20, 20) must hit it.
  AddSprite("Background", {0, 0, 5}, SolidSprite({120, 190, 240, 255}, 1600, 1000));
  AddSprite("Wolf", {2, -1, 0}, SolidSprite(kRed, 150, 250), 3);
  GameObject* canvas = AddCanvas("MenuCanvas");
  // UI y points up, so -300 puts the button's centre at 400 + 300 = 700 in window pixels, and x at
  // 640 + 500 = 1140.
  AddImage(canvas, "NextButton", {500, -300}, {160, 120}, {1, 1, 1, 1}, SolidSprite(kGreen, 32, 32));
  AddText(canvas, "Title", {0, 320}, {800, 100}, "دخترک شنل قرمز", 56, TextAnchor::MiddleCenter, true);
  const Texture frame = Frame();
  std::set<std::uint32_t> colours;
  for (int y = 0; y < frame.height(); y += 4)
    for (int x = 0; x < frame.width(); x += 4) {
      const Rgba32 p = frame.GetPixel(x, y);
      // The key packs red, green and blue and leaves alpha out, so kRed becomes 0xDC1E1E; the set
      // counts each colour once.
      colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
    }
  // Background, wolf and button give three flat colours, so passing 5 takes at least three more
  // shades, which the smoothed edges of the title's letters supply.
  EXPECT_GT(colours.size(), 5u) << "background, wolf, button and anti-aliased title";
  EXPECT_TRUE(Near(frame.GetPixel(20, 20), {120, 190, 240, 255}, 2)) << Describe(frame.GetPixel(20, 20));
  // The wolf: 1 world unit = 80 pixels; (2, -1) is at (800, 480) in window pixels.
  EXPECT_TRUE(Near(frame.GetPixel(800, 480), kRed, 2)) << Describe(frame.GetPixel(800, 480));
  EXPECT_TRUE(Near(frame.GetPixel(640 + 500, 400 + 300), kGreen, 2));
}

TEST_F(SceneDraw, SpritesStackBySortingOrderThenNearerThenLater) {
  struct Case {
    const char* what;
    int firstOrder, secondOrder;
    float firstZ, secondZ;
    Rgba32 expected;  // the first sprite is red, the second blue
  };
  // The camera stands at z = -10, so the smaller z is the nearer: z = -1 is 9 units away, z = 0 is
  // 10. In the second case the red sprite is nearer and still loses, because sorting order is
  // compared before depth.
  const Case cases[] = {
      {"higher order on top though drawn first", 2, 1, 0, 0, kRed},
      {"higher order on top though nearer", 1, 2, -1, 0, kBlue},
      {"same order: nearer on top", 0, 0, -1, 0, kRed},
      {"same order: nearer on top, second", 0, 0, 1, 0, kBlue},
      {"same order and depth: the later on top", 0, 0, 0, 0, kBlue},
  };
  AddCamera();
  for (const Case& c : cases) {
    auto* first = AddSprite("First", {0, 0, c.firstZ}, SolidSprite(kRed, 100, 100), c.firstOrder);
    // Each square is 80 pixels wide on screen and 0.3 units is 24 pixels, so red covers x 600 to
    // 680 and blue 624 to 704. They overlap at 650, while 600 belongs to red alone and 700 to blue
    // alone.
    auto* second = AddSprite("Second", {0.3f, 0, c.secondZ}, SolidSprite(kBlue, 100, 100), c.secondOrder);
    const Texture frame = Frame();
    EXPECT_TRUE(Near(frame.GetPixel(650, 400), c.expected, 2)) << c.what << ": " << Describe(frame.GetPixel(650, 400));
    // Outside the overlap each shows as itself.
    EXPECT_TRUE(Near(frame.GetPixel(600, 400), kRed, 2)) << c.what;
    EXPECT_TRUE(Near(frame.GetPixel(700, 400), kBlue, 2)) << c.what;
    // Both sprites must be gone before the next case, or the old pair would still take part in its
    // stacking.
    DestroyImmediate(first->gameObject());
    DestroyImmediate(second->gameObject());
  }
}

TEST_F(SceneDraw, SpritesFollowPositionScaleRotationMirrorAndTint) {
  AddCamera();
  // 200 x 100 pixels at 100 per unit: 2 x 1 world units; 160 x 80 window pixels.
  auto* r = AddSprite("Plank", {-2, 2, 0}, SolidSprite({255, 255, 255, 255}, 200, 100));
  // The tint multiplies a white picture, so the result is the tint itself: 0.5 of 255 rounds to
  // 128.
  r->color = {1, 0.5f, 0, 1};
  Texture frame = Frame();
  // Centre (-2, 2) -> (480, 240); it spans x 400..560, y 200..280.
  EXPECT_TRUE(Near(frame.GetPixel(480, 240), {255, 128, 0, 255}, 2)) << Describe(frame.GetPixel(480, 240));
  EXPECT_TRUE(Near(frame.GetPixel(405, 205), {255, 128, 0, 255}, 2));
  EXPECT_TRUE(Near(frame.GetPixel(395, 240), {0, 0, 0, 255}, 0));
  EXPECT_TRUE(Near(frame.GetPixel(480, 290), {0, 0, 0, 255}, 0));

  // The centre stays at x = 480 and the width grows from 160 to 320, so the plank now spans 320 to
  // 640 and reaches the sample at 330.
  r->transform()->SetLocalScale({2, 1, 1});
  frame = Frame();
  EXPECT_TRUE(Near(frame.GetPixel(330, 240), {255, 128, 0, 255}, 2)) << "twice as wide";

  // The scale goes back to 1 first, so that the next frame shows the turn alone.
  r->transform()->SetLocalScale({1, 1, 1});
  r->transform()->SetLocalEulerAngles({0, 0, 90});
  frame = Frame();
  // A quarter turn: 80 wide and 160 high.
  EXPECT_TRUE(Near(frame.GetPixel(480, 170), {255, 128, 0, 255}, 2)) << Describe(frame.GetPixel(480, 170));
  // The turned plank spans x 440 to 520, so 540, which it covered while lying flat, is black
  // again.
  EXPECT_TRUE(Near(frame.GetPixel(540, 240), {0, 0, 0, 255}, 0));

  // A two-coloured picture shows mirrored with a negative scale.
  auto texture = std::make_shared<Texture>(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) texture->SetPixel(x, y, x < 50 ? kRed : kBlue);
  auto* split = AddSprite("Split", {2, -2, 0}, Sprite::Create(texture));
  frame = Frame();
  // The picture is 80 pixels wide around (800, 560), so 20 pixels to either side falls in the
  // middle of one half, clear of the seam.
  EXPECT_TRUE(Near(frame.GetPixel(800 - 20, 560), kRed, 2));
  EXPECT_TRUE(Near(frame.GetPixel(800 + 20, 560), kBlue, 2));
  // A negative x scale flips the picture about its own centre, so the same two points must swap
  // colours.
  split->transform()->SetLocalScale({-1, 1, 1});
  frame = Frame();
  EXPECT_TRUE(Near(frame.GetPixel(800 - 20, 560), kBlue, 2));
  EXPECT_TRUE(Near(frame.GetPixel(800 + 20, 560), kRed, 2));
}

TEST_F(SceneDraw, ImageColourAlphaAndCanvasGroupsBlendOverWhatIsBelow) {
  struct Case {
    const char* what;
    float imageAlpha;
    std::vector<float> groups;  // from the outer group inwards
    int expectedGrey;           // black drawn over white
  };
  // The grey is 255 x (1 - image alpha x every group's alpha). Two half groups leave 0.25 of the
  // black, so 255 x 0.75 = 191; a group at 0 leaves the white untouched.
  const Case cases[] = {
      {"opaque", 1, {}, 0},
      {"image at half alpha", 0.5f, {}, 128},
      {"a half group", 1, {0.5f}, 128},
      {"groups multiply", 1, {0.5f, 0.5f}, 191},
      {"image and group multiply", 0.5f, {0.5f}, 191},
      {"a group at zero hides its tree", 1, {0}, 255},
  };
  for (const Case& c : cases) {
    GameObject* canvas = AddCanvas("Canvas");
    AddImage(canvas, "White", {0, 0}, {400, 400}, {1, 1, 1, 1});
    GameObject* parent = canvas;
    for (std::size_t i = 0; i < c.groups.size(); ++i) {
      // Each group becomes the parent of the next, all centred on the canvas, so the nesting
      // changes the alpha but leaves the black square at the window's centre.
      parent = AddElement(parent, "Group", {0, 0}, {400, 400});
      parent->AddComponent<CanvasGroup>([&](CanvasGroup& g) { g.alpha = c.groups[i]; });
    }
    AddImage(parent, "Black", {0, 0}, {200, 200}, {0, 0, 0, c.imageAlpha});
    const Texture frame = Frame();
    const Rgba32 p = frame.GetPixel(640, 400);
    const auto g = static_cast<std::uint8_t>(c.expectedGrey);
    EXPECT_TRUE(Near(p, {g, g, g, 255}, 3)) << c.what << ": " << Describe(p);
    // The black reaches 100 pixels from the centre and the white 200, so a point 150 out shows the
    // white panel, which lies outside the groups and must not fade with them.
    EXPECT_TRUE(Near(frame.GetPixel(640 + 150, 400), {255, 255, 255, 255}, 0)) << c.what << ": outside the black";
    DestroyImmediate(canvas);
  }
}

// A picture of one colour is drawn as a filled rectangle (faster in software); its own alpha and colour and
// the image's tint must combine as they do for any picture.
TEST_F(SceneDraw, AOneColourPictureStretchedAndFadedBlendsLikeAnyPicture) {
  struct Case {
    const char* what;
    Rgba32 picture;
    Color tint;
    Rgba32 expected;  // over white
  };
  // The picture's alpha of 128 is about 0.502, so over white the red and green channels fall to
  // 255 x 0.498 = 127 while blue stays 255. A tint alpha of 0.5 halves the cover to 0.251 and
  // gives 191.
  const Case cases[] = {
      {"opaque, untinted", {0, 0, 255, 255}, {1, 1, 1, 1}, {0, 0, 255, 255}},
      {"its own half alpha", {0, 0, 255, 128}, {1, 1, 1, 1}, {127, 127, 255, 255}},
      {"its alpha times the image's", {0, 0, 255, 128}, {1, 1, 1, 0.5f}, {191, 191, 255, 255}},
      {"tinted", {255, 255, 255, 255}, {1, 0.5f, 0, 1}, {255, 128, 0, 255}},
  };
  for (const Case& c : cases) {
    GameObject* canvas = AddCanvas("Canvas");
    AddImage(canvas, "White", {0, 0}, {600, 400}, {1, 1, 1, 1});
    AddImage(canvas, "Panel", {0, 0}, {500, 300}, c.tint, SolidSprite(c.picture, 16, 16));
    const Texture frame = Frame();
    EXPECT_TRUE(Near(frame.GetPixel(640, 400), c.expected, 3)) << c.what << ": " << Describe(frame.GetPixel(640, 400));
    // The panel's half size is 250 x 150, so this point is 5 pixels inside its corner and the next
    // one 5 pixels beyond its left edge. Together they show that the 16 x 16 picture is stretched
    // over the whole rectangle and no further.
    EXPECT_TRUE(Near(frame.GetPixel(640 - 245, 400 - 145), c.expected, 3)) << c.what << ": near its corner";
    EXPECT_TRUE(Near(frame.GetPixel(640 - 255, 400), {255, 255, 255, 255}, 0)) << c.what << ": outside it";
    DestroyImmediate(canvas);
  }
}

TEST_F(SceneDraw, CanvasesStackByOrderChildrenOverParentsAndUiOverSprites) {
  AddCamera();
  AddSprite("World", {0, 0, 0}, SolidSprite(kGreen, 1000, 1000), 100);
  // The higher canvas is created first, so only its sorting order, not the order of creation, can
  // put it on top.
  GameObject* top = AddCanvas("Top", 5);
  AddImage(top, "Red", {0, 0}, {100, 100}, {1, 1, 1, 1}, SolidSprite(kRed, 8, 8));
  GameObject* below = AddCanvas("Below", 0);
  GameObject* blue = AddImage(below, "Blue", {50, 0}, {100, 100}, {1, 1, 1, 1}, SolidSprite(kBlue, 8, 8))->gameObject();
  // The offset counts from the parent's centre: 690 + 40 = 730, so the child spans x 720 to 740
  // and the sample at 732 meets it.
  AddImage(blue, "Child", {40, 0}, {20, 20}, {1, 1, 1, 1}, SolidSprite({255, 255, 0, 255}, 8, 8));
  const Texture frame = Frame();
  EXPECT_TRUE(Near(frame.GetPixel(670, 400), kRed, 2)) << "the higher canvas covers the lower";
  EXPECT_TRUE(Near(frame.GetPixel(705, 400), kBlue, 2));
  EXPECT_TRUE(Near(frame.GetPixel(732, 400), {255, 255, 0, 255}, 2)) << "a child over its parent";
  EXPECT_TRUE(Near(frame.GetPixel(640, 300), kGreen, 2)) << "sprites under every canvas, whatever their order";
}

// All three things are red and centred on the same spot, so one black pixel there proves that none
// of them was drawn.
TEST_F(SceneDraw, InactiveDisabledAndCollapsedThingsAreNotDrawn) {
  AddCamera();
  auto* hidden = AddSprite("Hidden", {0, 0, 0}, SolidSprite(kRed, 100, 100));
  hidden->gameObject()->SetActive(false);
  auto* disabled = AddSprite("Disabled", {0, 0, 0}, SolidSprite(kRed, 100, 100));
  disabled->SetEnabled(false);
  GameObject* canvas = AddCanvas("Canvas");
  AddImage(canvas, "Collapsed", {0, 0}, {100, 100}, {1, 0, 0, 1})->transform()->SetLocalScale({0, 0, 1});
  const Texture frame = Frame();
  EXPECT_TRUE(Near(frame.GetPixel(640, 400), {0, 0, 0, 255}, 0)) << Describe(frame.GetPixel(640, 400));
}

TEST_F(SceneDraw, DrawingLeavesTheSceneAsItWas) {
  AddCamera();
  auto* r = AddSprite("Wolf", {1, 2, 0}, SolidSprite(kRed, 100, 100), 4);
  GameObject* canvas = AddCanvas("Canvas");
  auto* image = AddImage(canvas, "Panel", {10, 20}, {100, 50}, {0.2f, 0.4f, 0.6f, 0.5f});
  const Vector3 position = r->transform()->position();
  const Color color = image->color;
  const int width = Screen::width(), height = Screen::height();
  // Several frames are drawn so that a small change made by each one would add up as well; the
  // values must then match exactly, without a tolerance.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(r->transform()->position(), position);
  EXPECT_EQ(r->sortingOrder, 4);
  EXPECT_EQ(image->color, color);
  EXPECT_EQ(Screen::width(), width);
  EXPECT_EQ(Screen::height(), height);
}

TEST_F(SceneDraw, AScreenshotIsAnOpaquePngOfTheWindowsSize) {
  AddCamera();
  AddSprite("Half", {0, 0, 0}, SolidSprite({10, 200, 30, 128}, 300, 300));
  Frame();
  testing_support::TempFolder folder;
  const auto file = folder.path() / "shot.png";
  ASSERT_TRUE(host().SaveScreenshot(file));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together, so this
  // check also keeps the fixed offsets read below inside the string.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // PNG stores numbers with the highest byte first; 1280 is the bytes 0, 0, 5, 0. Each char goes
  // through unsigned char so that a byte above 127 is not sign-extended into the higher bits.
  const auto be32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  EXPECT_EQ(be32(16), static_cast<std::uint32_t>(kWidth));
  EXPECT_EQ(be32(20), static_cast<std::uint32_t>(kHeight));
  const auto decoded = Texture::Decode(bytes);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width(), kWidth);
  ASSERT_EQ(decoded->height(), kHeight);
  bool opaque = true;
  // Every seventh pixel in each direction is sampled, which covers the picture without reading all
  // of it.
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 7) opaque = opaque && decoded->GetPixel(x, y).a == 255;
  EXPECT_TRUE(opaque);
  // The half-transparent green over black.
  EXPECT_TRUE(Near(decoded->GetPixel(640, 400), {5, 100, 15, 255}, 3)) << Describe(decoded->GetPixel(640, 400));
  // A successful save must leave no file of this name beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "shot.png.partial"));

  // A folder that does not exist is reported as false.
  EXPECT_FALSE(host().SaveScreenshot(folder.path() / "no such folder" / "shot.png"));
}

}  // namespace
