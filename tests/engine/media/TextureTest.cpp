/*
 * Checks how a texture encodes to PNG and JPEG, decodes back, refuses bad input and owns its pixel
 * memory. Small generated images are encoded, or files are built and patched byte by byte, and the
 * result goes through Texture::Decode. A refusal is tested twice: the decode gives nothing, and a
 * LogCapture opened just before it holds the expected error. The log text matters because several
 * checks could reject the same bytes, and it shows which one did. The tests share only the image
 * and byte builders, so they can run in any order.
 */
#include "engine/media/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <zlib.h>

#include <cstring>
#include <tuple>

#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PixelBuffer;
using engine::Rgba32;
using engine::Texture;

namespace {

// Every channel differs between neighbours, including alpha, so a swapped channel, a flipped row or
// premultiplied alpha shows up.
Texture Pattern(int width, int height) {
  Texture t(width, height);
  // The casts keep the low 8 bits, so values wrap instead of saturating. Pixel (6, 4) gets red 6 *
  // 37 + 4 * 11 = 266, stored as 10, green 219, blue (6 ^ 4) * 29 = 58 and alpha 157.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      t.SetPixel(x, y, {static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(y * 53 + 7),
                        static_cast<std::uint8_t>((x ^ y) * 29), static_cast<std::uint8_t>(255 - x * 13 - y * 5)});
  return t;
}

// A smooth image, the kind JPEG keeps well.
Texture Gradient(int width, int height) {
  Texture t(width, height);
  // Dividing by width - 1 and height - 1 makes the last column and row reach exactly 255, so both
  // sides must be at least 2. Alpha stays 255 because JPEG cannot store it.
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
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  const auto decoded = Texture::Decode(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 7);
  EXPECT_EQ(decoded->height(), 5);
  // This has to stop the test on a mismatch: the three-iterator std::equal below reads as many
  // bytes from the original as the decoded image has, and would run past the end of a shorter one.
  ASSERT_EQ(decoded->pixels().size(), original.pixels().size());
  EXPECT_TRUE(std::equal(decoded->pixels().begin(), decoded->pixels().end(), original.pixels().begin()));
  EXPECT_EQ(decoded->GetPixel(6, 4), original.GetPixel(6, 4));
}

TEST(TextureTest, JpegRoundTripIsCloseAndOpaque) {
  const Texture original = Gradient(32, 24);
  const auto jpeg = original.EncodeToJPG(90);
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  const auto decoded = Texture::Decode(jpeg);
  ASSERT_TRUE(decoded);
  // The loops below use fixed bounds of 32 and 24, so a wrong size must end the test here.
  ASSERT_EQ(decoded->width(), 32);
  ASSERT_EQ(decoded->height(), 24);
  int worst = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const Rgba32 a = original.GetPixel(x, y), b = decoded->GetPixel(x, y);
      // The 8-bit channels are promoted to int before the subtraction, so a difference can be
      // negative and std::abs sees its true size. The worst channel of the whole image is kept,
      // not an average, so one bad pixel is enough to fail.
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      EXPECT_EQ(b.a, 255);
    }
  EXPECT_LE(worst, 12);
}

TEST(TextureTest, JpegQualityTradesSizeForFidelity) {
  // The pattern's abrupt wraps give the encoder detail to discard, which makes the sizes differ
  // clearly between qualities.
  const Texture original = Pattern(64, 64);
  const auto low = original.EncodeToJPG(10);
  const auto standard = original.EncodeToJPG();
  const auto high = original.EncodeToJPG(100);
  EXPECT_LT(low.size(), standard.size());
  EXPECT_LT(standard.size(), high.size());
  // Out-of-range quality is clamped, not rejected.
  EXPECT_EQ(original.EncodeToJPG(-5), original.EncodeToJPG(1));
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
  // XOR with a non-zero value changes every byte it touches. The loop stops 12 bytes early so that
  // the closing IEND chunk stays whole and the damage lies before it.
  for (std::size_t i = 40; i < flipped.size() - 12; ++i) flipped[i] ^= 0x5A;  // compressed pixels garbled
  const std::string text = "<html>not found</html>";
  // The cuts fall at different depths of the file: 20 bytes of PNG end after the width but before
  // the height, dropping 12 bytes removes exactly the empty IEND chunk, and dropping 2 bytes of
  // JPEG removes the end marker.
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
    // Each case has its own capture, so an error logged for an earlier case cannot satisfy this
    // one.
    LogCapture log;
    EXPECT_FALSE(Texture::Decode(c.bytes)) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture")) << c.what;
  }
}

TEST(TextureTest, HeaderClaimingAHugeImageIsRefusedBeforeDecoding) {
  // 9000 x 9000 passes the decoder's own limit and would need 324 MB; 100000 x 100000 does not.
  for (std::uint32_t side : {9000u, 100000u}) {
    std::vector<std::uint8_t> png = Pattern(1, 1).EncodeToPNG();
    // IHDR width and height, big-endian, sit at bytes 16 to 23.
    for (std::size_t field : {16u, 20u})
      for (std::size_t i = 0; i < 4; ++i) png[field + i] = static_cast<std::uint8_t>(side >> (24 - 8 * i));
    LogCapture log;
    EXPECT_FALSE(Texture::Decode(png)) << side;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture")) << side;
    // The IHDR checksum is not recomputed and the pixel data still belongs to one pixel, so the
    // file could fail for other reasons too. The exact message proves that the size check was the
    // one that refused it.
    if (side == 9000u) {
      EXPECT_TRUE(log.Contains("9000x9000 is out of range"));
    }
  }
}

// Found by fuzzing: a 100-byte PNG whose second IDAT chunk claimed 0x52000019 bytes made the decoder ask for
// 2 GB before it found the bytes missing. A chunk that runs past the end is refused before decoding.
TEST(TextureTest, APngChunkLongerThanTheBytesLeftIsRefusedBeforeDecoding) {
  const std::vector<std::uint8_t> good = Pattern(4, 4).EncodeToPNG();
  // The undamaged file must decode first; otherwise the refusals below would prove nothing about
  // the changed lengths.
  ASSERT_TRUE(Texture::Decode(good));
  // Returns a copy of the good file with one length field overwritten, most significant byte
  // first. The chunk argument is the offset where the chunk starts, which is where its length is
  // stored.
  const auto withLength = [&](std::size_t chunk, std::uint32_t length) {
    std::vector<std::uint8_t> png = good;
    for (std::size_t i = 0; i < 4; ++i) png[chunk + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    return png;
  };
  // IHDR sits at byte 8 (13 bytes of data), so the next chunk (IDAT here) starts at 8 + 12 + 13.
  const std::size_t idat = 33;
  // The type follows the 4-byte length. If the encoder ever put another chunk before IDAT, the
  // fixed offset would patch the wrong field, so the test stops here instead.
  ASSERT_EQ(std::string(good.begin() + idat + 4, good.begin() + idat + 8), "IDAT");
  struct Case {
    const char* name;
    std::vector<std::uint8_t> png;
  };
  std::vector<std::uint8_t> cut = good;
  cut.resize(good.size() - 12);  // IEND gone
  // A chunk spends 12 bytes on length, type and checksum, so good.size() - idat - 12 is the
  // largest length that still fits. With n bytes of IDAT data and the 12-byte IEND after it, that
  // is n + 12, and the second case claims n + 13.
  const std::vector<Case> cases = {
      {"IDAT claims 1.3 GB", withLength(idat, 0x52000019u)},
      {"IDAT claims one byte more than remains", withLength(idat, static_cast<std::uint32_t>(good.size() - idat - 12 + 1))},
      {"IHDR claims 4 GB", withLength(8, 0xFFFFFFFFu)},
      {"no IEND", cut},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(Texture::Decode(c.png)) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture: damaged PNG")) << c.name;
  }
  std::vector<std::uint8_t> trailing = good;
  trailing.insert(trailing.end(), {1, 2, 3});
  EXPECT_TRUE(Texture::Decode(trailing)) << "bytes after IEND are not read";
}

namespace {

// A PNG of `width` x `height` RGBA pixels whose image data is `inflated` zero bytes, compressed.
std::vector<std::uint8_t> PngWithData(std::uint32_t width, std::uint32_t height, std::size_t inflated) {
  const auto be32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (24 - 8 * i)));
  };
  // Appends one chunk. The length counts the data alone, while the checksum covers type and data
  // but not the length, which is why those two are joined in a buffer first. The type must have at
  // least 4 characters.
  const auto chunk = [&](std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    be32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    be32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
  };
  std::vector<std::uint8_t> ihdr;
  be32(ihdr, width);
  be32(ihdr, height);
  // 8 bits per channel and colour type 6, which is RGBA; these five bytes complete the 13 that
  // IHDR needs.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  // Zeros are valid image data: a zero filter byte means an unfiltered row, and the pixels are
  // transparent black.
  const std::vector<std::uint8_t> zeros(inflated, 0);
  uLongf packedSize = compressBound(static_cast<uLong>(zeros.size()));
  std::vector<std::uint8_t> packed(packedSize);
  // packedSize goes in as the buffer's capacity and comes out as the bytes written, so the resize
  // below must follow this call. EXPECT is used because ASSERT returns without a value, which this
  // function cannot do.
  EXPECT_EQ(compress2(packed.data(), &packedSize, zeros.data(), static_cast<uLong>(zeros.size()), 9), Z_OK);
  packed.resize(packedSize);
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", {});
  return png;
}

}  // namespace

// Found while checking the chunk-length finding: the decoder grows its inflate buffer without bound, so 32 KB
// of compressed zeros in a 1 x 1 picture asked for 32 MB. Data that inflates to more than twice what the
// picture's size needs is refused before decoding; the exact amount decodes.
TEST(TextureTest, APngWhoseDataInflatesFarBeyondItsSizeIsRefusedBeforeDecoding) {
  const std::size_t needed = 4 * (1 + 4 * 4);  // 4 rows of a filter byte and 4 RGBA pixels
  {
    LogCapture log;
    EXPECT_TRUE(Texture::Decode(PngWithData(4, 4, needed)));
  }
  // Here needed is 4 * 17 = 68, so the smaller case inflates to 2 * 68 + 1025 = 1161 bytes and
  // tests close to the limit; the other inflates to 32 MiB.
  for (std::size_t inflated : {std::size_t{32} << 20, 2 * needed + 1025}) {
    const std::vector<std::uint8_t> png = PngWithData(4, 4, inflated);
    LogCapture log;
    EXPECT_FALSE(Texture::Decode(png)) << inflated;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inflates to more than")) << inflated;
  }
}

TEST(TextureTest, ImagesOverThePixelLimitAreRefusedBeforeDecodingEvenWithSidesInRange) {
  // 5000 x 4000 is 20 Mpx (80 MB of RGBA); each side alone is allowed.
  for (const auto& [w, h, refused] : {std::tuple{5000u, 4000u, true}, std::tuple{4096u, 4097u, true},
                                      std::tuple{8192u, 2048u, false}}) {
    // The limit itself is allowed: 8192 x 2048 is exactly 16777216 pixels, while 4096 x 4097 is
    // one row of 4096 pixels over.
    std::vector<std::uint8_t> png = Pattern(1, 1).EncodeToPNG();
    for (std::size_t i = 0; i < 4; ++i) {
      png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
      png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    LogCapture log;
    EXPECT_FALSE(Texture::Decode(png)) << w << "x" << h;  // its pixel data is a single pixel's
    const std::string size = std::to_string(w) + "x" + std::to_string(h) + " is out of range";
    // All three files fail to decode, so only the presence or absence of this message tells a size
    // refusal from a failure later on.
    EXPECT_EQ(log.Contains(size), refused) << size;
  }
  EXPECT_EQ(Texture::kMaxPixels, 4096LL * 4096);
}

// Bytes in formats the underlying decoder also reads.
std::vector<std::uint8_t> Written(int (*write)(stbi_write_func*, void*, int, int, int, const void*), int side) {
  std::vector<std::uint8_t> out;
  const Texture t = Pattern(side, side);
  // The writer may deliver its output in several pieces, so each call appends to the vector passed
  // through the context pointer. The lambda captures nothing because it must convert to a plain
  // function pointer.
  write([](void* c, void* d, int n) {
    auto* o = static_cast<std::vector<std::uint8_t>*>(c);
    o->insert(o->end(), static_cast<std::uint8_t*>(d), static_cast<std::uint8_t*>(d) + n);
  }, &out, side, side, 4, t.pixels().data());
  return out;
}

// The length comes from the view, so zero bytes inside a std::string are kept; a bare character
// pointer would end at the first one.
std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(TextureTest, OnlyPngAndJpegAreDecodedWhateverElseTheDecoderKnows) {
  // 2492 * 7681 is 19141052 pixels. The header text takes 17 bytes and the resize pads it to 30.
  std::string pgm30 = "P5\n2492 7681\n255\n";  // a 30-byte header asking for 19 Mpx
  pgm30.resize(30, '\x80');
  std::string pgm = "P5\n2 2\n255\n";
  pgm += std::string("\x10\x20\x30\x40", 4);
  // A 1 x 1 GIF.
  const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                        "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                        "\x02\x02" "D\x01\x00;", 43);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"BMP", Written(&stbi_write_bmp_to_func, 8)},
      {"TGA", Written(&stbi_write_tga_to_func, 8)},
      {"PGM", Bytes(pgm)},
      {"forged 30-byte PGM", Bytes(pgm30)},
      {"GIF", Bytes(gif)},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(Texture::Decode(c.bytes)) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a PNG or JPEG image")) << c.what;
  }
}

TEST(TextureTest, ATextureTakesOverItsPixelBufferWithoutACopy) {
  static int released = 0;
  // A static keeps its value when the test is repeated in one process, so it is reset here.
  released = 0;
  auto* raw = static_cast<std::uint8_t*>(std::malloc(2 * 3 * 4));
  std::fill(raw, raw + 24, std::uint8_t{7});
  {
    Texture t(2, 3, PixelBuffer::Adopt(raw, 24, [](void* p) {
      ++released;
      std::free(p);
    }));
    EXPECT_EQ(t.pixels().data(), raw);
    EXPECT_EQ(t.GetPixel(1, 2), (Rgba32{7, 7, 7, 7}));
    Texture moved = std::move(t);
    EXPECT_EQ(moved.pixels().data(), raw);
    const Texture copy = moved;  // a copy owns bytes of its own
    EXPECT_NE(copy.pixels().data(), raw);
    EXPECT_EQ(copy.GetPixel(1, 2), (Rgba32{7, 7, 7, 7}));

    // The swap exchanges the buffers: the texture shows the new memory and next now owns raw. A
    // buffer of 20 bytes cannot hold 2 x 3 RGBA pixels, so the second swap is refused.
    PixelBuffer next = PixelBuffer::Zeroed(24);
    const std::uint8_t* nextData = next.data();
    ASSERT_TRUE(moved.SwapPixels(next));
    EXPECT_EQ(moved.pixels().data(), nextData);
    EXPECT_EQ(next.data(), raw);
    PixelBuffer wrong = PixelBuffer::Zeroed(20);
    EXPECT_FALSE(moved.SwapPixels(wrong));
    EXPECT_EQ(released, 0);
  }
  // raw was released when next left the block, and exactly once, although it had passed through
  // two textures before.
  EXPECT_EQ(released, 1);

  LogCapture log;
  // 2 x 2 pixels need 16 bytes, so 15 leave the texture empty.
  const Texture mismatched(2, 2, PixelBuffer::Zeroed(15));
  EXPECT_TRUE(mismatched.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture"));
}

TEST(TextureTest, StringBytesDecodeLikeBinaryOnes) {
  const auto png = Pattern(3, 2).EncodeToPNG();
  const auto decoded = Texture::Decode(std::string(png.begin(), png.end()));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->GetPixel(2, 1), Pattern(3, 2).GetPixel(2, 1));
}

TEST(TextureTest, EmptyTextureEncodesToNothingWithALogLine) {
  for (const Texture& t : {Texture(), Texture(0, 10), Texture(10, 0), Texture(-3, 4)}) {
    EXPECT_TRUE(t.empty());
    EXPECT_TRUE(t.pixels().empty());
    LogCapture log;
    EXPECT_TRUE(t.EncodeToPNG().empty());
    EXPECT_TRUE(t.EncodeToJPG().empty());
    // One line for each of the two encoders.
    EXPECT_EQ(log.Count("empty texture"), 2);
  }
}

TEST(TextureTest, NewTextureIsTransparentBlackAndIgnoresPixelsOutside) {
  Texture t(2, 2);
  EXPECT_EQ(t.pixels().size(), 16u);
  EXPECT_EQ(t.GetPixel(1, 1), (Rgba32{0, 0, 0, 0}));
  // Without a check on x this would land inside the buffer: (0 * 2 + 2) * 4 is byte 8, the start
  // of pixel (0, 1). The loop over all bytes below would reveal it.
  t.SetPixel(2, 0, {9, 9, 9, 9});
  t.SetPixel(0, -1, {9, 9, 9, 9});
  for (std::uint8_t b : t.pixels()) EXPECT_EQ(b, 0);
  EXPECT_EQ(t.GetPixel(-1, 0), Rgba32{});
  t.SetPixel(1, 0, {1, 2, 3, 4});
  // Row by row: pixel (1, 0) is the second one.
  EXPECT_EQ(t.pixels()[4], 1);
  // Pixel (1, 0) fills bytes 4 to 7 in the order red, green, blue, alpha, so its alpha is the last
  // of them.
  EXPECT_EQ(t.pixels()[7], 4);
}
