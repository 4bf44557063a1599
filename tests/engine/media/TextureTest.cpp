/*
 * Checks pixel storage, PNG and JPEG encoding, and decoding, largely by sending generated images
 * through an encoder and back. Pattern supplies sharp differences for the lossless format and for
 * comparing file sizes, while Gradient supplies a smooth image for the lossy one. Damaged inputs
 * are made from validly encoded bytes by cutting, garbling or patching them, so the cause of each
 * refusal is known. Refusals must also leave an error line, so the LogCapture has to exist before
 * the call.
 */
#include "engine/media/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Rgba32;
using engine::Texture;

namespace {

// Every channel differs between neighbours, including alpha, so a swapped channel, a flipped row or
// premultiplied alpha shows up.
Texture Pattern(int width, int height) {
  // Sums past 255 wrap in the cast to a byte: at (6, 4) red is 6 * 37 + 4 * 11 = 266, stored as
  // 10.
  Texture t(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      t.SetPixel(x, y, {static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(y * 53 + 7),
                        static_cast<std::uint8_t>((x ^ y) * 29), static_cast<std::uint8_t>(255 - x * 13 - y * 5)});
  return t;
}

// A smooth image, the kind JPEG keeps well.
Texture Gradient(int width, int height) {
  // Dividing by width - 1 and height - 1 lets the last column and row reach exactly 255, so both
  // sides must be at least 2. At width 32, x = 1 gives 255 / 31 = 8 and x = 31 gives 255.
  Texture t(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      t.SetPixel(x, y, {static_cast<std::uint8_t>(x * 255 / (width - 1)), static_cast<std::uint8_t>(y * 255 / (height - 1)),
                        128, 255});
  return t;
}

}  // namespace

TEST(TextureTest, PngRoundTripKeepsEveryPixelAndTheSize) {
  const Texture original = Pattern(7, 5);
  const std::vector<std::uint8_t> png = original.EncodeToPNG();
  // A PNG opens with an 8-byte signature that has 'P' at index 1. The size is asserted first so
  // that the index is valid.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  const auto decoded = Texture::Decode(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 7);
  EXPECT_EQ(decoded->height(), 5);
  // The sizes must match before std::equal runs, because it takes its length from the first range
  // alone.
  ASSERT_EQ(decoded->pixels().size(), original.pixels().size());
  EXPECT_TRUE(std::equal(decoded->pixels().begin(), decoded->pixels().end(), original.pixels().begin()));
  EXPECT_EQ(decoded->GetPixel(6, 4), original.GetPixel(6, 4));
}

TEST(TextureTest, JpegRoundTripIsCloseAndOpaque) {
  const Texture original = Gradient(32, 24);
  const auto jpeg = original.EncodeToJPG(90);
  ASSERT_GT(jpeg.size(), 2u);
  // FF D8 is the marker that starts a JPEG stream.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  const auto decoded = Texture::Decode(jpeg);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width(), 32);
  ASSERT_EQ(decoded->height(), 24);
  // Holds the largest channel difference over the whole image, so the single check after the loops
  // bounds every pixel at once.
  int worst = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const Rgba32 a = original.GetPixel(x, y), b = decoded->GetPixel(x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      // JPEG stores no alpha, so the decoder has to fill in full opacity.
      EXPECT_EQ(b.a, 255);
    }
  EXPECT_LE(worst, 12);
}

TEST(TextureTest, JpegQualityTradesSizeForFidelity) {
  // The busy pattern gives the encoder detail to drop, which makes the sizes differ clearly
  // between quality levels.
  const Texture original = Pattern(64, 64);
  const auto low = original.EncodeToJPG(10);
  const auto standard = original.EncodeToJPG();
  const auto high = original.EncodeToJPG(100);
  EXPECT_LT(low.size(), standard.size());
  EXPECT_LT(standard.size(), high.size());
  // Out-of-range quality is clamped, not rejected.
  EXPECT_EQ(original.EncodeToJPG(-5), original.EncodeToJPG(1));
  // 500 acts as 100. Comparing whole byte vectors works because the same pixels and quality encode
  // to the same bytes.
  EXPECT_EQ(original.EncodeToJPG(500), high);
}

TEST(TextureTest, BadBytesDecodeToNothingWithALogLine) {
  const std::vector<std::uint8_t> png = Pattern(16, 16).EncodeToPNG();
  const std::vector<std::uint8_t> jpeg = Gradient(16, 16).EncodeToJPG();
  // Keeps the first n bytes; n must not exceed the size of v.
  auto cut = [](const std::vector<std::uint8_t>& v, std::size_t n) {
    return std::vector<std::uint8_t>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
  };
  std::vector<std::uint8_t> flipped = png;
  // The first 33 bytes, which are the signature and the IHDR chunk, and the last 12, which are the
  // IEND chunk, stay intact. XOR with a non-zero value changes each byte it touches.
  for (std::size_t i = 40; i < flipped.size() - 12; ++i) flipped[i] ^= 0x5A;  // compressed pixels garbled
  const std::string text = "<html>not found</html>";
  // The cuts fall at known places: 8 bytes are the signature alone, 20 end inside IHDR, dropping
  // 12 removes the IEND chunk (length, type and checksum of 4 bytes each), and dropping 2 removes
  // the JPEG end marker. A picture without its end is refused even though its pixel data is there.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
      {"png signature only", cut(png, 8)},
      {"png cut in the header", cut(png, 20)},
      {"png cut in the pixels", cut(png, png.size() / 2)},
      {"png without its end", cut(png, png.size() - 12)},
      {"png with garbled pixels", flipped},
      {"jpeg cut in the header", cut(jpeg, 30)},
      {"jpeg cut in the pixels", cut(jpeg, jpeg.size() * 3 / 4)},
      {"jpeg without its end marker", cut(jpeg, jpeg.size() - 2)},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(Texture::Decode(c.bytes)) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture")) << c.what;
  }
}

TEST(TextureTest, HeaderClaimingAHugeImageIsRefusedBeforeDecoding) {
  // 9000 x 9000 passes the decoder's own limit and would need 324 MB; 100000 x 100000 does not.
  for (std::uint32_t side : {9000u, 100000u}) {
    // Starts from a real 1 x 1 picture and changes just the claimed size. For 9000, which is
    // 0x2328, the four bytes become 00 00 23 28. The chunk's checksum is not recomputed.
    std::vector<std::uint8_t> png = Pattern(1, 1).EncodeToPNG();
    // IHDR width and height, big-endian, sit at bytes 16 to 23.
    for (std::size_t field : {16u, 20u})
      for (std::size_t i = 0; i < 4; ++i) png[field + i] = static_cast<std::uint8_t>(side >> (24 - 8 * i));
    LogCapture log;
    EXPECT_FALSE(Texture::Decode(png)) << side;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture")) << side;
    // The larger side may already be turned away by the decoder's own limit, so the exact message
    // is required for 9000 alone.
    if (side == 9000u) {
      EXPECT_TRUE(log.Contains("9000x9000 is out of range"));
    }
  }
}

TEST(TextureTest, StringBytesDecodeLikeBinaryOnes) {
  const auto png = Pattern(3, 2).EncodeToPNG();
  // A string holds char, which may be signed, so bytes above 127 such as the leading 0x89 of a PNG
  // have to survive the change of type.
  const auto decoded = Texture::Decode(std::string(png.begin(), png.end()));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->GetPixel(2, 1), Pattern(3, 2).GetPixel(2, 1));
}

TEST(TextureTest, EmptyTextureEncodesToNothingWithALogLine) {
  // One side of zero or less is enough to make a texture empty, whatever the other side is.
  for (const Texture& t : {Texture(), Texture(0, 10), Texture(10, 0), Texture(-3, 4)}) {
    EXPECT_TRUE(t.empty());
    EXPECT_TRUE(t.pixels().empty());
    LogCapture log;
    EXPECT_TRUE(t.EncodeToPNG().empty());
    EXPECT_TRUE(t.EncodeToJPG().empty());
    // One line from each of the two encoders.
    EXPECT_EQ(log.Count("empty texture"), 2);
  }
}

TEST(TextureTest, NewTextureIsTransparentBlackAndIgnoresPixelsOutside) {
  Texture t(2, 2);
  EXPECT_EQ(t.pixels().size(), 16u);
  EXPECT_EQ(t.GetPixel(1, 1), (Rgba32{0, 0, 0, 0}));
  // Turned into an index without a range check, (2, 0) would land on pixel (0, 1), as 0 * 2 + 2 =
  // 2. The loop below would then find a 9.
  t.SetPixel(2, 0, {9, 9, 9, 9});
  t.SetPixel(0, -1, {9, 9, 9, 9});
  for (std::uint8_t b : t.pixels()) EXPECT_EQ(b, 0);
  EXPECT_EQ(t.GetPixel(-1, 0), Rgba32{});
  // Four bytes per pixel put (1, 0) at bytes 4 to 7, with red first and alpha last.
  t.SetPixel(1, 0, {1, 2, 3, 4});
  // Row by row: pixel (1, 0) is the second one.
  EXPECT_EQ(t.pixels()[4], 1);
  EXPECT_EQ(t.pixels()[7], 4);
}
