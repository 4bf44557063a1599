/*
 * Decodes small MPEG audio fixtures into AudioClip objects and checks length, samples, name and
 * failure behaviour. Bytes or a file go in, and either a clip or a null pointer with an error line
 * in the log comes out, so the failure tests capture the log around the call. Expected lengths are
 * exact counts of sample frames, from which the duration follows by dividing by the rate. One test
 * builds a clip directly from samples, without decoding.
 */
#include "engine/media/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::AudioClip;
using engine::LogCapture;
using engine::LogLevel;

namespace {

const std::filesystem::path kFixtures = MEDIA_FIXTURES;

// GoogleTest's ASSERT macros work only in functions that return void, so a missing fixture is
// recorded with EXPECT and an empty vector is returned.
std::vector<std::uint8_t> ReadFixture(const char* name) {
  std::ifstream in(kFixtures / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The sample counts and their origin are in fixtures/README.md.
TEST(AudioClipTest, LengthIsExactWithAndWithoutALengthHeader) {
  // At 22050 frames a second, 11025 frames are 0.5 s and 12672 are about 0.575 s.
  const struct {
    const char* file;
    std::int64_t frames;
  } cases[] = {
      {"tone_tagged.mp3", 11025},    // encoder delay and padding removed
      {"tone_untagged.mp3", 12672},  // nothing to remove; a bit-rate estimate would say 3123
  };
  for (const auto& c : cases) {
    const auto clip = AudioClip::FromMpeg(ReadFixture(c.file), c.file);
    ASSERT_TRUE(clip) << c.file;
    EXPECT_EQ(clip->frequency(), 22050) << c.file;
    EXPECT_EQ(clip->channels(), 1) << c.file;
    EXPECT_EQ(clip->sampleFrames(), c.frames) << c.file;
    EXPECT_NEAR(clip->length(), static_cast<double>(c.frames) / 22050.0, 0.001) << c.file;
    // data() holds single samples, not frames. The two counts agree here because the fixtures have
    // one channel.
    EXPECT_EQ(clip->data().size(), static_cast<std::size_t>(c.frames)) << c.file;
  }
}

TEST(AudioClipTest, DecodedSamplesAreTheEncodedTone) {
  const auto clip = AudioClip::FromMpeg(ReadFixture("tone_tagged.mp3"));
  ASSERT_TRUE(clip);
  // The tone peaks near 12000 of 32767; silence or byte-swapped samples would not.
  int peak = 0;
  long crossings = 0;
  const auto data = clip->data();
  for (std::size_t i = 0; i < data.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(data[i])));
    // A crossing is a change of sign between neighbours, with zero counted as positive. The first
    // sample has no neighbour before it and is skipped.
    if (i > 0 && (data[i - 1] < 0) != (data[i] < 0)) ++crossings;
  }
  // MPEG audio is lossy, so peak and crossings are compared with a tolerance.
  EXPECT_NEAR(peak, 12000, 2000);
  // 440 Hz for 0.5 s crosses zero about 440 times.
  EXPECT_NEAR(static_cast<double>(crossings), 440.0, 20.0);
}

TEST(AudioClipTest, FileGivesTheSameClipAsItsBytesAndIsNamedAfterIt) {
  const auto fromFile = AudioClip::FromMpegFile(kFixtures / "tone_untagged.mp3");
  ASSERT_TRUE(fromFile);
  // A clip read from a file takes the file name without its extension, whereas FromMpeg uses the
  // name passed to it.
  EXPECT_EQ(fromFile->name(), "tone_untagged");
  const auto fromBytes = AudioClip::FromMpeg(ReadFixture("tone_untagged.mp3"));
  ASSERT_TRUE(fromBytes);
  // This form of std::equal takes both ends, so clips of different length compare as unequal and
  // neither is read past its end.
  EXPECT_TRUE(std::equal(fromFile->data().begin(), fromFile->data().end(), fromBytes->data().begin(),
                         fromBytes->data().end()));
}

TEST(AudioClipTest, BytesWithoutMpegAudioGiveNoClipAndALogLine) {
  const std::vector<std::uint8_t> mp3 = ReadFixture("tone_tagged.mp3");
  std::vector<std::uint8_t> noise(4000);
  // The fixed start value gives the same noise in every run. The top byte is used because the low
  // bits of such a generator repeat after short periods.
  std::uint32_t state = 12345;
  for (auto& b : noise) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  const std::string html = "<html><body>502 Bad Gateway</body></html>";
  // The rows cover different ways to have no audio: nothing at all, readable text, random bytes,
  // and silence made of zeros. An MPEG frame header is four bytes long, so the three-byte row ends
  // before one is complete.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", std::vector<std::uint8_t>(html.begin(), html.end())},
      {"noise", noise},
      {"first bytes of a frame header", std::vector<std::uint8_t>(mp3.begin(), mp3.begin() + 3)},
      {"zeros", std::vector<std::uint8_t>(2048, 0)},
  };
  for (const auto& c : cases) {
    // A fresh capture for each row keeps an earlier row's line from satisfying the check.
    LogCapture log;
    EXPECT_EQ(AudioClip::FromMpeg(c.bytes, "bad"), nullptr) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AudioClip: bad")) << c.what;
  }
}

TEST(AudioClipTest, CutOffStreamKeepsTheFramesItHas) {
  const std::vector<std::uint8_t> mp3 = ReadFixture("tone_untagged.mp3");
  const std::vector<std::uint8_t> half(mp3.begin(), mp3.begin() + static_cast<std::ptrdiff_t>(mp3.size() / 2));
  // Captured but not checked: this test leaves open whether a cut stream is logged.
  LogCapture log;
  const auto clip = AudioClip::FromMpeg(half);
  ASSERT_TRUE(clip);
  EXPECT_GT(clip->sampleFrames(), 0);
  EXPECT_LT(clip->sampleFrames(), 12672);
}

TEST(AudioClipTest, MissingFileGivesNoClip) {
  LogCapture log;
  EXPECT_EQ(AudioClip::FromMpegFile(kFixtures / "no_such.mp3"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no_such.mp3"));
}

TEST(AudioClipTest, LengthOfABuiltClipFollowsFramesAndRate) {
  // 3 stereo frames and a stray sample, which is dropped.
  const AudioClip clip("beep", 48000, 2, {1, -1, 2, -2, 3, -3, 4});
  // Seven samples over two channels give 7 / 2 = 3 whole frames, so six samples remain. The length
  // divides frames, not samples, by the rate.
  EXPECT_EQ(clip.sampleFrames(), 3);
  EXPECT_EQ(clip.data().size(), 6u);
  EXPECT_DOUBLE_EQ(clip.length(), 3.0 / 48000.0);
}

// A small file can stand for hours of sound: the decoded size is bounded, and a clip over the bound is refused
// whole rather than cut short.
TEST(AudioClipTest, DecodedSizeIsBoundedAndAnOverLongClipIsRefusedWhole) {
  // The limit counts bytes at two per sample: 11025 samples need 22050 bytes. That limit is
  // accepted and 22048, one sample less, is refused, so the bound is inclusive.
  const struct {
    const char* file;
    std::size_t limit;
    bool decodes;
  } cases[] = {
      {"tone_tagged.mp3", 11025 * 2, true},  // exactly the clip
      {"tone_tagged.mp3", 11025 * 2 - 2, false},
      {"tone_untagged.mp3", 12672 * 2, true},
      {"tone_untagged.mp3", 4096, false},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const auto clip = AudioClip::FromMpeg(ReadFixture(c.file), c.file, c.limit);
    EXPECT_EQ(clip != nullptr, c.decodes) << c.file << " " << c.limit;
    if (!c.decodes) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, "bytes of sound")) << c.file << " " << c.limit;
    }
  }
}
