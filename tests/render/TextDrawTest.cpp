// Labels as drawn: Persian right to left inside its rectangle, Latin words in their letter order inside
// Persian lines, wrapping and alignment inside the rectangle, and no shaping in a frame that shows the same
// labels again.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/render/RenderTestSupport.h"

using namespace engine;
using render_testing::FindInk;
using render_testing::InkBox;

namespace {

constexpr Rgba32 kWhite{255, 255, 255, 255};
constexpr int kInk = 60;  // a channel this far from white is ink

class TextDraw : public render_testing::RenderTest {
 protected:
  // A white panel with one black label; the frame drawn.
  Texture Label(const std::string& text, TextAnchor alignment, bool rightToLeft, Vector2 size = {900, 120},
                int fontSize = 48) {
    if (canvas_) DestroyImmediate(canvas_);
    canvas_ = AddCanvas("Canvas");
    AddImage(canvas_, "Panel", {0, 0}, {1280, 800}, {1, 1, 1, 1});
    text_ = AddText(canvas_, "Label", {0, 0}, size, text, fontSize, alignment, rightToLeft);
    size_ = size;
    return Frame();
  }
  InkBox Ink(const Texture& frame) const { return FindInk(frame, kWhite, kInk, 0, 0, kWidth - 1, kHeight - 1); }
  // The label's rectangle in window pixels (inclusive edges).
  int left() const { return static_cast<int>(kWidth / 2 - size_.x / 2); }
  int right() const { return static_cast<int>(kWidth / 2 + size_.x / 2) - 1; }
  int top() const { return static_cast<int>(kHeight / 2 - size_.y / 2); }
  int bottom() const { return static_cast<int>(kHeight / 2 + size_.y / 2) - 1; }

  GameObject* canvas_ = nullptr;
  Text* text_ = nullptr;
  Vector2 size_;
};

// Pixels in columns [x0, x1] (all rows) where the two frames differ by more than the ink threshold.
int DifferingPixels(const Texture& a, const Texture& b, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = x0; x <= x1; ++x)
      if (!render_testing::Near(a.GetPixel(x, y), b.GetPixel(x, y), kInk)) ++n;
  return n;
}

int InkPixels(const Texture& frame, const InkBox& box) {
  int n = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      if (!render_testing::Near(frame.GetPixel(x, y), kWhite, kInk)) ++n;
  return n;
}

// The fewest differing pixels over every horizontal placement of `word`'s ink inside `line`'s ink, and the
// shift of that placement.
struct Match {
  int differing = INT_MAX;
  int shift = 0;
};
Match BestPlacement(const Texture& line, const InkBox& lineInk, const Texture& word, const InkBox& wordInk) {
  Match best;
  for (int dx = lineInk.left - wordInk.left; dx + wordInk.right <= lineInk.right; ++dx) {
    int n = 0;
    for (int y = wordInk.top; y <= wordInk.bottom && n < best.differing; ++y)
      for (int x = wordInk.left; x <= wordInk.right; ++x)
        if (render_testing::Near(word.GetPixel(x, y), kWhite, kInk) !=
            render_testing::Near(line.GetPixel(x + dx, y), kWhite, kInk))
          ++n;
    if (n < best.differing) best = {n, dx};
  }
  return best;
}
int BestMatch(const Texture& line, const InkBox& lineInk, const Texture& word, const InkBox& wordInk) {
  return BestPlacement(line, lineInk, word, wordInk).differing;
}

TEST_F(TextDraw, APersianTitleRunsFromTheRightEdgeOfItsRectangle) {
  // The first word (logically) is the long one; a reader meets it at the right.
  const Texture both = Label("شکستنی گل", TextAnchor::MiddleRight, true);
  const InkBox ink = Ink(both);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, left());
  EXPECT_LE(ink.right, right());
  EXPECT_GE(ink.top, top());
  EXPECT_LE(ink.bottom, bottom());
  EXPECT_GE(ink.right, right() - 12) << "right-aligned";

  const Texture first = Label("شکستنی", TextAnchor::MiddleRight, true);
  const Texture second = Label("گل", TextAnchor::MiddleRight, true);
  const InkBox firstInk = Ink(first);
  ASSERT_FALSE(firstInk.empty());
  const int firstPixels = InkPixels(first, firstInk);
  // The right end of the title is the first word, pixel for pixel; the second word is not there.
  EXPECT_LT(DifferingPixels(both, first, firstInk.left, firstInk.right), firstPixels / 20);
  EXPECT_GT(DifferingPixels(both, second, firstInk.left, firstInk.right), firstPixels / 2);

  // The same in a left-to-right label runs from the left edge.
  const Texture latin = Label("Longword ab", TextAnchor::MiddleLeft, false);
  const InkBox latinInk = Ink(latin);
  ASSERT_FALSE(latinInk.empty());
  EXPECT_LE(latinInk.left, left() + 12);
  EXPECT_GE(latinInk.left, left());
  const Texture longword = Label("Longword", TextAnchor::MiddleLeft, false);
  const InkBox longInk = Ink(longword);
  EXPECT_LT(DifferingPixels(latin, longword, longInk.left, longInk.right), InkPixels(longword, longInk) / 20);
}

TEST_F(TextDraw, ALatinWordInAPersianLineKeepsItsLetterOrder) {
  const Texture line = Label("کتاب Wig خوب", TextAnchor::MiddleCenter, true);
  const InkBox lineInk = Ink(line);
  ASSERT_FALSE(lineInk.empty());
  const Texture word = Label("Wig", TextAnchor::MiddleCenter, false);
  const InkBox wordInk = Ink(word);
  const Texture reversed = Label("giW", TextAnchor::MiddleCenter, false);
  const InkBox reversedInk = Ink(reversed);
  const int asWritten = BestMatch(line, lineInk, word, wordInk);
  const int backwards = BestMatch(line, lineInk, reversed, reversedInk);
  EXPECT_LT(asWritten, InkPixels(word, wordInk) / 10) << "\"Wig\" appears in the line as it is written";
  EXPECT_GT(backwards, asWritten * 4 + 20) << "and not mirrored into \"giW\"";
  // The Persian words around it: the first one on the right, the last on the left.
  const Texture firstWord = Label("کتاب", TextAnchor::MiddleCenter, true);
  const Texture lastWord = Label("خوب", TextAnchor::MiddleCenter, true);
  const Match latinAt = BestPlacement(line, lineInk, word, wordInk);
  const Match firstAt = BestPlacement(line, lineInk, firstWord, Ink(firstWord));
  const Match lastAt = BestPlacement(line, lineInk, lastWord, Ink(lastWord));
  EXPECT_LT(firstAt.differing, InkPixels(firstWord, Ink(firstWord)) / 10);
  EXPECT_LT(lastAt.differing, InkPixels(lastWord, Ink(lastWord)) / 10);
  // Each word was drawn centred alone; the shift is where it sits in the line.
  EXPECT_GT(firstAt.shift, latinAt.shift + Ink(firstWord).width() / 2);
  EXPECT_LT(lastAt.shift, latinAt.shift - Ink(lastWord).width() / 2);

  // Persian digits in a Persian line read left to right too: "۱۲" is not drawn as "۲۱".
  const Texture digits = Label("صفحه ۱۲ است", TextAnchor::MiddleCenter, true);
  const Texture twelve = Label("۱۲", TextAnchor::MiddleCenter, true);
  const Texture twentyOne = Label("۲۱", TextAnchor::MiddleCenter, true);
  const int right = BestMatch(digits, Ink(digits), twelve, Ink(twelve));
  const int wrong = BestMatch(digits, Ink(digits), twentyOne, Ink(twentyOne));
  EXPECT_LT(right, wrong);
}

TEST_F(TextDraw, LongTextWrapsInsideItsRectangleAndAlignsToItsSide) {
  const std::string story =
      "روزی روزگاری دختری کوچک بود که مادرش او را با یک سبد خوراکی به خانه‌ی مادربزرگش فرستاد.";
  const Texture frame = Label(story, TextAnchor::UpperRight, true, {420, 400}, 32);
  const InkBox ink = Ink(frame);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, left());
  EXPECT_LE(ink.right, right());
  EXPECT_GE(ink.top, top());
  EXPECT_LT(ink.top, top() + 30) << "from the top";
  EXPECT_GT(ink.bottom - ink.top, 80) << "several lines";
  EXPECT_GE(ink.right, right() - 10);

  struct Case {
    TextAnchor anchor;
    int column, row;  // 0 start, 1 centre, 2 end
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
      {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
      {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
  };
  for (const Case& c : cases) {
    const Texture f = Label("Wolf", c.anchor, false, {600, 300}, 40);
    const InkBox b = Ink(f);
    ASSERT_FALSE(b.empty());
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    const int wantX = c.column == 0 ? left() + (b.right - b.left) / 2 : c.column == 1 ? kWidth / 2 : right() - (b.right - b.left) / 2;
    EXPECT_NEAR(cx, wantX, 14) << "anchor " << static_cast<int>(c.anchor);
    const int wantY = c.row == 0 ? top() + 25 : c.row == 1 ? kHeight / 2 : bottom() - 25;
    EXPECT_NEAR(cy, wantY, 25) << "anchor " << static_cast<int>(c.anchor);
  }
}

TEST_F(TextDraw, ASteadyFrameShapesNothingAndOnlyNewTextOrWidthShapesAgain) {
  GameObject* canvas = AddCanvas("Canvas");
  Text* title = AddText(canvas, "Title", {0, 200}, {800, 100}, "دخترک شنل قرمز", 48, TextAnchor::MiddleCenter, true);
  AddText(canvas, "Hint", {0, 0}, {800, 100}, "Tap the wolf", 32, TextAnchor::MiddleCenter, false);
  Frame();
  const auto shaped = host().shapingCalls();
  EXPECT_GT(shaped, 0u);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(host().shapingCalls(), shaped) << "the same labels again";

  title->color = {1, 0, 0, 0.5f};
  title->transform()->SetLocalPosition({10, 0, 0});
  Frame();
  EXPECT_EQ(host().shapingCalls(), shaped) << "colour and place are not part of the shaping";

  // Scaling the label (a growing button) draws the same lines larger.
  const InkBox before = FindInk(Frame(), {0, 0, 0, 255}, 40, 0, 0, kWidth - 1, 300);
  title->transform()->SetLocalScale({2, 2, 1});
  const InkBox after = FindInk(Frame(), {0, 0, 0, 255}, 40, 0, 0, kWidth - 1, 300);
  EXPECT_EQ(host().shapingCalls(), shaped);
  EXPECT_NEAR(after.width(), before.width() * 2, 8);

  title->text = "گرگ";
  Frame();
  const auto afterNewText = host().shapingCalls();
  EXPECT_GT(afterNewText, shaped);
  Frame();
  EXPECT_EQ(host().shapingCalls(), afterNewText);
}

TEST_F(TextDraw, TextThatIsNotUtf8OrHugeIsDrawnWithoutTrouble) {
  const Texture bad = Label(std::string("gr\xff\xfe" "g \xd8"), TextAnchor::MiddleCenter, false);
  EXPECT_FALSE(Ink(bad).empty());
  std::string huge;
  while (huge.size() < 200 * 1024) huge += "گرگ بزرگ Wolf ";
  const Texture big = Label(huge, TextAnchor::UpperLeft, true, {900, 400}, 20);
  EXPECT_FALSE(Ink(big).empty());
}

}  // namespace
