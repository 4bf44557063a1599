#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/media/Resources.h"
#include "engine/media/Texture.h"
#include "engine/video/VideoAddress.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::TempFolder;

namespace {

// A raw 4:2:0 clip that FFmpeg reads as it is: frame i is an even grey of luma 40 + 20 i.
std::filesystem::path WriteGreyClip(const std::filesystem::path& folder, int frames, int fps, int w = 16, int h = 8,
                                    const char* name = "clip.y4m") {
  const auto path = folder / name;
  std::ofstream out(path, std::ios::binary);
  out << "YUV4MPEG2 W" << w << " H" << h << " F" << fps << ":1 Ip A1:1 C420jpeg\n";
  for (int i = 0; i < frames; ++i) {
    out << "FRAME\n";
    out << std::string(static_cast<size_t>(w * h), static_cast<char>(40 + 20 * i));
    out << std::string(static_cast<size_t>(w * h / 2), static_cast<char>(128));
  }
  return path;
}

// FFmpeg reads the clip's luma as limited range (16 to 235).
int GreyOf(int luma) { return (luma - 16) * 255 / 219; }

// Clips play only from the assets folder: the test's folder is it while the test runs.
class AssetsFolder {
 public:
  explicit AssetsFolder(const std::filesystem::path& root) : before_(Resources::root()) { Resources::SetRoot(root); }
  ~AssetsFolder() { Resources::SetRoot(before_); }

 private:
  std::filesystem::path before_;
};

class Video : public EngineTest {
 protected:
  TempFolder folder;
  AssetsFolder assets{folder.path()};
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

// On a virtual clock in lockstep the run cannot depend on the decoder's speed: the picture is ready in the
// first frame after Play, every frame shows the picture due at its time, and the end comes at one frame.
TEST_F(Video, InLockstepEveryFrameShowsThePictureDueAtItsTime) {
  const auto clip = WriteGreyClip(folder.path(), 10, 10);
  VideoPlayer::PlayInLockstep(std::chrono::seconds(20));
  std::vector<int> endFrames;
  for (int run = 0; run < 2; ++run) {
    prepared = ended = 0;
    MakePlayer(clip.string());
    player->Play();
    Step();
    ASSERT_EQ(prepared, 1) << "run " << run;
    int frames = 1;
    while (ended == 0 && frames < 600) {
      const int due = std::min(9, static_cast<int>(player->time() * 10 + 1e-9));
      EXPECT_NEAR(player->targetTexture->GetPixel(3, 3).r, GreyOf(40 + 20 * due), 3) << "run " << run << " frame " << frames;
      Step();
      ++frames;
    }
    endFrames.push_back(frames);
    DestroyImmediate(player->gameObject());
    Step();
  }
  VideoPlayer::PlayInLockstep(std::nullopt);
  EXPECT_EQ(endFrames[0], endFrames[1]);
  EXPECT_EQ(endFrames[0], 55) << "the last picture is due at 0.9 s, in the 55th frame at 60 per second";
  EXPECT_EQ(errors, 0);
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

TEST_F(Video, OnlyFilesInTheAssetsFolderAndHttpAddressesAreOpened) {
  TempFolder outside;
  const auto inside = WriteGreyClip(folder.path(), 3, 10).string();
  const auto away = WriteGreyClip(outside.path(), 3, 10).string();
  std::filesystem::create_directory(folder.path() / "sub");
  std::filesystem::create_symlink(away, folder.path() / "sub" / "link.y4m");
  const std::string refused[] = {
      "concat:" + inside + "|" + inside,
      "subfile:,start,0,end,0,:" + inside,
      "data:video/x-yuv4mpeg;base64,AAAA",
      "file:" + away,
      away,
      (folder.path() / "sub" / ".." / ".." / outside.path().filename() / "clip.y4m").string(),
      (folder.path() / "sub" / "link.y4m").string(),  // a link inside that leads outside
      "ftp://127.0.0.1/clip.y4m",
  };
  for (const auto& address : refused) {
    SCOPED_TRACE(address);
    LogCapture log;
    errors = prepared = 0;
    MakePlayer(address);
    player->Play();
    ASSERT_TRUE(StepUntilRealTime([&] { return errors == 1; }, 5.0));
    EXPECT_EQ(prepared, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "address not allowed"));
    DestroyImmediate(player->gameObject());
  }
  for (const auto& address : {inside, "file:" + inside, "file://" + inside}) {
    SCOPED_TRACE(address);
    errors = prepared = 0;
    MakePlayer(address);
    player->Play();
    ASSERT_TRUE(StepUntilRealTime([&] { return prepared == 1; }, 5.0));
    EXPECT_EQ(errors, 0);
    DestroyImmediate(player->gameObject());
  }
}

TEST(VideoAddress, NetworkAddressesGetOnlyTheNetworkProtocols) {
  for (const char* address : {"http://h.example/v.mp4", "HTTPS://h.example/v.webm"}) {
    const VideoSource s = ResolveVideoAddress(address, "/nowhere");
    EXPECT_TRUE(s.allowed) << address;
    EXPECT_EQ(s.url, address);
    EXPECT_EQ(s.protocols, "http,https,tcp,tls");  // no file: a playlist cannot point at local files
  }
  const VideoSource f = ResolveVideoAddress("/srv/assets/v/a.mp4", "/srv/assets/");
  EXPECT_TRUE(f.allowed);
  EXPECT_EQ(f.url, "file:/srv/assets/v/a.mp4");
  EXPECT_EQ(f.protocols, "file");
  for (const char* address : {"/srv/assets", "/srv/assetsX/a.mp4", "/srv/a.mp4", "", "file:"})
    EXPECT_FALSE(ResolveVideoAddress(address, "/srv/assets").allowed) << address;
}

// Waits (in real time) until the decoder stops for playback to catch up; false when it ended or failed.
bool WaitUntilBlocked(const VideoDecoder& d) {
  for (int i = 0; i < 10000; ++i) {
    if (d.waitingForSpace()) return true;
    if (d.error() || d.decodedAll()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST_F(Video, FramesKeptAheadAreBoundedByBytesAndAlwaysAtLeastOne) {
  // 128 x 128 RGBA is 64 KiB a frame.
  constexpr size_t kFrame = 128 * 128 * 4;
  const auto clip = WriteGreyClip(folder.path(), 12, 10, 128, 128).string();
  const struct {
    size_t budget;
    size_t ahead;
  } cases[] = {{kFrame * 2 + kFrame / 2, 2}, {kFrame / 2, 1}, {VideoDecoder::kDefaultAheadBytes, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    VideoDecoder decoder(clip, {.assetsRoot = folder.path(), .aheadBytes = c.budget});
    ASSERT_TRUE(WaitUntilBlocked(decoder));
    EXPECT_EQ(decoder.framesAhead(), c.ahead);
    EXPECT_EQ(decoder.bytesAhead(), c.ahead * kFrame);
    // Played through one frame at a time, each once the decoder is full again: every frame arrives, and
    // never more is held ahead.
    int taken = 0;
    while (taken < 12) {
      ASSERT_TRUE(WaitUntilBlocked(decoder) || decoder.framesAhead() == 12u - taken) << taken;
      EXPECT_LE(decoder.bytesAhead(), c.ahead * kFrame);
      auto f = decoder.TakeFrameAt(taken * 0.1 + 0.05);  // frame `taken` only: the next is not due yet
      ASSERT_TRUE(f) << taken;
      EXPECT_NEAR(f->seconds, taken * 0.1, 1e-6);
      ++taken;
      decoder.Recycle(std::move(f->rgba));
    }
    EXPECT_TRUE(decoder.finished());
    EXPECT_EQ(taken, 12);
    EXPECT_EQ(decoder.peakBytesAhead(), c.ahead * kFrame);
  }
}

TEST_F(Video, EachFrameBecomesTheTexturesPixelsWithoutACopy) {
  MakePlayer(WriteGreyClip(folder.path(), 5, 10).string());
  player->Play();
  ASSERT_TRUE(StepUntilRealTime([&] { return prepared == 1; }));
  const auto* shown = player->targetTexture->pixels().data();
  ASSERT_TRUE(StepUntilRealTime([&] { return player->frame() >= 2; }));
  // Frames are swapped in, so the memory shown changes; the pictures are still right (see the first test).
  EXPECT_NE(player->targetTexture->pixels().data(), shown);
  ASSERT_TRUE(StepUntilRealTime([&] { return ended == 1; }));
  EXPECT_NEAR(player->targetTexture->GetPixel(3, 3).r, GreyOf(120), 3);
}

}  // namespace
