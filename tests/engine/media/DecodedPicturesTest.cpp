/*
 * Checks the running total of bytes held by decoded textures and the bound that refuses further
 * ones. Texture::Decode adds a picture's size to the total, a copy adds it again, and destroying
 * the texture takes it off. Texture::DecodeAppPicture stays outside the count. Total and bound are
 * shared by the whole process, so the tests measure against the total found at the start and
 * restore the bound afterwards.
 */
#include "engine/media/DecodedPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/Texture.h"

namespace {

namespace decoded = engine::decoded_pictures;
using engine::Texture;

// The bound for one test, the default again after it.
class DecodedPictures : public ::testing::Test {
 protected:
  // TearDown also runs when an ASSERT has ended the test early, so a lowered bound cannot reach
  // the next test.
  void TearDown() override { decoded::SetMaxBytes(decoded::kDefaultMaxBytes); }
  // A 64x64 PNG: 16 KiB once decoded.
  static std::vector<std::uint8_t> Png() { return Texture(64, 64).EncodeToPNG(); }
  // Four bytes a pixel: 64 * 64 * 4 = 16384.
  static constexpr std::size_t kPictureBytes = 64 * 64 * 4;
};

TEST_F(DecodedPictures, PicturesPastTheBoundAreRefusedWithALogLineUntilOneIsGone) {
  const std::size_t before = decoded::HeldBytes();
  // Room for two pictures and 100 bytes more. A third needs 16384, so it must be refused although
  // the bound is not quite reached.
  decoded::SetMaxBytes(before + 2 * kPictureBytes + 100);
  const std::vector<std::uint8_t> png = Png();
  auto first = std::make_shared<Texture>(*Texture::Decode(png));
  std::optional<Texture> second = Texture::Decode(png);
  ASSERT_TRUE(second);
  EXPECT_EQ(decoded::HeldBytes(), before + 2 * kPictureBytes);

  engine::LogCapture log;
  EXPECT_FALSE(Texture::Decode(png));
  EXPECT_TRUE(log.Contains("decoded pictures would pass their bound"));
  // A refused picture must leave nothing behind in the total, or the room would shrink with each
  // failure.
  EXPECT_EQ(decoded::HeldBytes(), before + 2 * kPictureBytes);

  first.reset();  // a holder lets its picture go
  std::optional<Texture> third = Texture::Decode(png);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->width(), 64);
  second.reset();
  third.reset();
  EXPECT_EQ(decoded::HeldBytes(), before);
}

TEST_F(DecodedPictures, CopiesCountMovesDoNotAndTheAppsOwnPicturesStayOutside) {
  const std::size_t before = decoded::HeldBytes();
  const std::vector<std::uint8_t> png = Png();
  {
    Texture a = *Texture::Decode(png);
    Texture copy = a;
    EXPECT_EQ(decoded::HeldBytes(), before + 2 * kPictureBytes);
    Texture moved = std::move(copy);
    // The move hands the counted bytes over. If the emptied source gave them back as well, the
    // total after this block would fall below its starting value.
    EXPECT_EQ(decoded::HeldBytes(), before + 2 * kPictureBytes);
    std::optional<Texture> own = Texture::DecodeAppPicture(png);
    ASSERT_TRUE(own);
    EXPECT_EQ(decoded::HeldBytes(), before + 2 * kPictureBytes);
  }
  EXPECT_EQ(decoded::HeldBytes(), before);
  // A bound of nothing refuses every counted picture, never the app's own.
  decoded::SetMaxBytes(0);
  EXPECT_FALSE(Texture::Decode(png));
  EXPECT_TRUE(Texture::DecodeAppPicture(png));
}

TEST_F(DecodedPictures, SmallFilesOfHugePicturesStopAtTheDefaultBound) {
  // Files under a MiB that decode to 64 MiB each.
  const std::vector<std::uint8_t> bomb = Texture(4096, 4096).EncodeToPNG();
  ASSERT_LT(bomb.size(), 1024u * 1024);
  const std::size_t before = decoded::HeldBytes();
  engine::LogCapture log;
  // The vector keeps the accepted pictures alive. If they were dropped after each turn, the total
  // would fall back and the bound would never be met.
  std::vector<Texture> held;
  for (int i = 0; i < 8; ++i)
    if (std::optional<Texture> t = Texture::Decode(bomb)) held.push_back(std::move(*t));
  // Each picture takes 4096 * 4096 * 4 bytes, which is 64 MiB. The division rounds down, since a
  // remainder smaller than that admits no further picture, and each of the other attempts must log
  // one line.
  EXPECT_EQ(held.size(), (decoded::kDefaultMaxBytes - before) / (std::size_t{64} << 20));
  EXPECT_LE(decoded::HeldBytes(), decoded::kDefaultMaxBytes);
  EXPECT_EQ(log.Count("decoded pictures would pass their bound"), 8 - static_cast<int>(held.size()));
}

}  // namespace
