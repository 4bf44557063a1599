/*
 * Plays small generated clips through a VideoPlayer component and checks its notices, its picture
 * and its state. A test names a clip, builds the player with MakePlayer, calls Play, and then
 * steps real time until the counters raised by the listeners reach the expected value. Opening and
 * decoding show their results in later frames, so the tests wait for a condition before they check
 * the outcome. The same counters also prove that a notice did not come.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/media/Texture.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::TempFolder;

namespace {

// A raw 4:2:0 clip that FFmpeg reads as it is: frame i is an even grey of luma 40 + 20 i.
std::filesystem::path WriteGreyClip(const std::filesystem::path& folder, int frames, int fps) {
  const int w = 16, h = 8;
  const auto path = folder / "clip.y4m";
  std::ofstream out(path, std::ios::binary);
  out << "YUV4MPEG2 W" << w << " H" << h << " F" << fps << ":1 Ip A1:1 C420jpeg\n";
  for (int i = 0; i < frames; ++i) {
    out << "FRAME\n";
    // Luma wraps past i = 10, where it is 240; frame 11 would store 260 - 256 = 4. Tests that
    // check colours must therefore stay within the first eleven frames.
    out << std::string(static_cast<size_t>(w * h), static_cast<char>(40 + 20 * i));
    // 4:2:0 stores two chroma planes of a quarter of the picture each, so together they take w * h
    // / 2 = 64 bytes. The value 128 is neutral chroma, which makes the picture grey.
    out << std::string(static_cast<size_t>(w * h / 2), static_cast<char>(128));
  }
  // The stream is destroyed on return, which flushes the file before a player opens it.
  return path;
}

// FFmpeg reads the clip's luma as limited range (16 to 235).
int GreyOf(int luma) { return (luma - 16) * 255 / 219; }

// The listeners count into the fixture, so the numbers can still be read after the player has been
// destroyed.
class Video : public EngineTest {
 protected:
  TempFolder folder;
  // Borrowed from the "tv" object, so it must not be used once that object is destroyed.
  VideoPlayer* player = nullptr;
  int prepared = 0, ended = 0, errors = 0;

  void MakePlayer(const std::string& url, bool loop = false) {
    // playOnAwake is turned off while the component is being set up, so playback waits until the
    // listeners are attached and the test calls Play.
    player = GameObject::Create("tv")->AddComponent<VideoPlayer>([&](VideoPlayer& p) {
      p.url = url;
      p.playOnAwake = false;
      p.isLooping = loop;
    });
    player->prepareCompleted.AddListener([this](VideoPlayer&) { ++prepared; });
    player->loopPointReached.AddListener([this](VideoPlayer&) { ++ended; });
    player->errorReceived.AddListener([this](VideoPlayer&, const std::string&) { ++errors; });
  }
};

TEST_F(Video, PlaysEveryFrameIntoTheTextureThenSendsTheEndNotice) {
  MakePlayer(WriteGreyClip(folder.path(), 5, 10).string());
  player->Play();
  EXPECT_EQ(prepared, 0);  // prepared in a later frame, never inside Play
  ASSERT_TRUE(StepUntilRealTime([&] { return prepared == 1; }));
  ASSERT_TRUE(player->targetTexture);
  EXPECT_EQ(player->targetTexture->width(), 16);
  EXPECT_EQ(player->targetTexture->height(), 8);
  // Luma 40 becomes (40 - 16) * 255 / 219 = 27 in whole numbers. The margin of 3 leaves room for
  // rounding in the colour conversion.
  EXPECT_NEAR(player->targetTexture->GetPixel(3, 3).r, GreyOf(40), 3);
  ASSERT_TRUE(StepUntilRealTime([&] { return ended == 1; }));
  // After the end, frame() has reached the frame count of 5, while the texture still shows the
  // last picture, i = 4, with luma 120 and grey 121.
  EXPECT_EQ(player->frame(), 5);
  EXPECT_NEAR(player->targetTexture->GetPixel(3, 3).r, GreyOf(120), 3);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_GE(player->time(), 0.4);  // five frames at 10 per second: the last shows at 0.4 s
  EXPECT_EQ(errors, 0);
}

TEST_F(Video, LoopingStartsAgainWithoutASecondPreparedNotice) {
  MakePlayer(WriteGreyClip(folder.path(), 3, 30).string(), true);
  player->Play();
  // A first end notice could also come from a single play; the second one proves that the clip
  // started again.
  ASSERT_TRUE(StepUntilRealTime([&] { return ended == 2; }));
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(Video, AMissingClipReportsAnErrorAndNeverPrepares) {
  LogCapture log;
  MakePlayer((folder.path() / "nope.mp4").string());
  player->Play();
  ASSERT_TRUE(StepUntilRealTime([&] { return errors == 1; }));
  EXPECT_EQ(prepared, 0);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open"));
}

TEST_F(Video, DestroyingOrDisablingMidPlayStopsCleanly) {
  // 40 frames at 10 per second last four seconds, so the stops below fall in the middle of the
  // clip and no end notice is due.
  MakePlayer(WriteGreyClip(folder.path(), 40, 10).string());
  player->Play();
  ASSERT_TRUE(StepUntilRealTime([&] { return prepared == 1; }));
  player->SetEnabled(false);
  EXPECT_FALSE(player->isPlaying());
  player->SetEnabled(true);
  player->Play();
  StepFrames(3);
  DestroyImmediate(player->gameObject());
  // Steps on after the player is gone, so that work left over from playback would show itself.
  StepFrames(3);
  EXPECT_EQ(ended, 0);
}

TEST_F(Video, AClipWithoutAnyPictureReportsAnErrorInsteadOfWaitingForever) {
  LogCapture log;
  // The looping pass matters because a clip without frames is at its end at once and could restart
  // endlessly.
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    errors = prepared = ended = 0;
    // Zero frames leave a file with just its header line, so it fails for having no pictures and
    // not for being missing.
    MakePlayer(WriteGreyClip(folder.path(), 0, 10).string(), loop);
    player->Play();
    ASSERT_TRUE(StepUntilRealTime([&] { return errors == 1; }, 5.0));
    EXPECT_EQ(prepared, 0);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no pictures"));
    DestroyImmediate(player->gameObject());
  }
}

}  // namespace
