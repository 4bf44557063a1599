// Sound: the mixer's sums for clips that end, loop, restart, stop and change volume, resampling to the
// device's rate; the audio sources followed once a frame; and the real SDL callback through the disk driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <thread>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioChannel.h"
#include "engine/media/AudioSource.h"
#include "tests/support/EngineTest.h"
#include "window/audio/AudioOutput.h"
#include "window/audio/AudioSync.h"
#include "window/audio/Mixer.h"

using engine::AudioClip;
using window::Mixer;
using window::MixLevel;
using window::MixMaster;
using window::MixStart;
using window::MixStop;

namespace {

// Every sample has the same value, so the expected sum of a mix is just frames times channels
// times value.
std::shared_ptr<const AudioClip> Constant(int rate, int channels, int frames, std::int16_t value) {
  return std::make_shared<AudioClip>("constant", rate, channels,
                                     std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels), value));
}

// Mixes the next stretch of sound into a buffer of interleaved samples: with two channels, frame f
// has its left sample at 2 * f and its right one at 2 * f + 1.
std::vector<std::int16_t> Mix(Mixer& m, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * m.channels()));
  m.Mix(out);
  return out;
}

// The start value 0LL makes accumulate add in long long; a plain 0 would make it add in int.
long long Sum(const std::vector<std::int16_t>& v) { return std::accumulate(v.begin(), v.end(), 0LL); }

TEST(Mixer, TwoClipsOneLoopingSumExactly) {
  Mixer m(48000, 2);
  // The fields of MixStart are the voice, the clip, the offset in seconds, whether it loops, the
  // volume and the mute flag. This mono clip is heard on both output channels, which gives the
  // factor 2 in the sum.
  m.Apply(MixStart{1, Constant(48000, 1, 1000, 100), 0, false, 1, false});
  m.Apply(MixStart{2, Constant(48000, 2, 300, 7), 0, true, 1, false});
  const auto out = Mix(m, 4096);
  // The first plays its 1000 frames once, the second loops through all 4096; both on both channels.
  EXPECT_EQ(Sum(out), 2LL * (1000 * 100 + 4096 * 7));
  // 107 is 100 + 7, both clips together. Index 2 * 999 + 1 is the right sample of the first clip's
  // last frame, and 2 * 1000 the left sample of the frame after it, where only the loop is left.
  EXPECT_EQ(out[0], 107);
  EXPECT_EQ(out[2 * 999 + 1], 107);
  EXPECT_EQ(out[2 * 1000], 7);
  EXPECT_EQ(out.back(), 7);
  EXPECT_FALSE(m.IsPlaying(1));
  EXPECT_TRUE(m.IsPlaying(2));
  std::vector<std::shared_ptr<const AudioClip>> ended;
  m.TakeEnded(ended);
  EXPECT_EQ(ended.size(), 1u) << "the ended clip is handed back, not freed by the mixer";

  // The loop would go on forever, so silence here can only come from the stop.
  m.Apply(MixStop{2});
  EXPECT_EQ(Sum(Mix(m, 512)), 0);
}

TEST(Mixer, VolumeMuteMasterOffsetsAndClipping) {
  struct Case {
    const char* what;
    std::vector<window::MixCommand> commands;
    int frames;
    long long expected;
  };
  // At full volume the 1000 frames of 1000 on two channels add up to 2,000,000; the rows below are
  // measured against that.
  const auto clip = Constant(48000, 1, 1000, 1000);
  // Offsets are in seconds: 250.0 / 48000 skips 250 of the 1000 frames and leaves 750. For the
  // looping clip, 1250 wraps round to frame 250 and the buffer is still filled. 2.0 s is frame
  // 96000, past the end, so nothing sounds. Two voices of 30000 make 60000, which is held at
  // 32767; wrapped into 16 bits it would be -5536.
  const Case cases[] = {
      {"half volume", {MixStart{1, clip, 0, false, 0.5f, false}}, 1000, 2LL * 1000 * 500},
      {"muted, and the master does not unmute", {MixStart{1, clip, 0, false, 1, true}}, 1000, 0},
      {"master half", {MixStart{1, clip, 0, false, 1, false}, MixMaster{0.5f, false}}, 1000, 2LL * 1000 * 500},
      {"master mute", {MixStart{1, clip, 0, false, 1, false}, MixMaster{1, true}}, 1000, 0},
      {"a level change", {MixStart{1, clip, 0, false, 1, false}, MixLevel{1, 0.25f, false}}, 1000, 2LL * 1000 * 250},
      {"starting a quarter in", {MixStart{1, clip, 250.0 / 48000, false, 1, false}}, 1000, 2LL * 750 * 1000},
      {"starting past the end of a looping clip", {MixStart{1, clip, 1250.0 / 48000, true, 1, false}}, 1000,
       2LL * 1000 * 1000},
      {"starting past the end", {MixStart{1, clip, 2.0, false, 1, false}}, 1000, 0},
      {"a restart replaces the voice", {MixStart{1, clip, 0, false, 1, false}, MixStart{1, clip, 0, false, 1, false}},
       1000, 2LL * 1000 * 1000},
      {"loud voices are clipped, not wrapped",
       {MixStart{1, Constant(48000, 1, 10, 30000), 0, false, 1, false},
        MixStart{2, Constant(48000, 1, 10, 30000), 0, false, 1, false}},
       10, 2LL * 10 * 32767},
  };
  // A new mixer for each row, since a master level or voice left from one would change the next
  // one's sum.
  for (const Case& c : cases) {
    Mixer m(48000, 2);
    for (const auto& command : c.commands) m.Apply(command);
    EXPECT_EQ(Sum(Mix(m, c.frames)), c.expected) << c.what;
  }
}

TEST(Mixer, AClipAtAnotherRateLastsItsLengthAtTheDevicesRate) {
  Mixer m(48000, 2);
  m.Apply(MixStart{1, Constant(24000, 1, 2400, 50), 0, false, 1, false});  // 0.1 s
  // The clip should fill 4800 of the 9600 frames, so its end falls well inside the buffer and can
  // be measured.
  const auto out = Mix(m, 9600);
  std::size_t last = 0;
  // Walks the left channel only and keeps the last frame that is not silent. One more than that
  // index is the length in frames; the tolerance of 2 leaves room for interpolation at the end of
  // the clip.
  for (std::size_t i = 0; i < out.size(); i += 2)
    if (out[i] != 0) last = i / 2;
  EXPECT_NEAR(static_cast<double>(last + 1), 4800.0, 2.0);
  EXPECT_EQ(out[2 * 100], 50);
  // A ramp is interpolated between its samples.
  Mixer r(48000, 1);
  // At half the output rate, each output frame moves half a sample on. Frame 1 falls midway
  // between 0 and 100 and gives 50, frame 2 is the sample 100 itself, and so on.
  r.Apply(MixStart{1, std::make_shared<AudioClip>("ramp", 24000, 1, std::vector<std::int16_t>{0, 100, 200, 300}), 0,
                   false, 1, false});
  const auto ramp = Mix(r, 6);
  EXPECT_EQ(ramp, (std::vector<std::int16_t>{0, 50, 100, 150, 200, 250}));
}

// Connects AudioSync to a plain list instead of a mixer, so the tests see the exact commands that
// a change in an audio source produces. The source's clip has 4000 frames at 8000 Hz, half a
// second.
class AudioSyncTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Step();
    source = engine::GameObject::Create("Narration")->AddComponent<engine::AudioSource>(
        [](engine::AudioSource& s) { s.clip = std::make_shared<AudioClip>("page", 8000, 1, std::vector<std::int16_t>(4000, 1)); });
  }
  std::vector<window::MixCommand> sent;
  // The function given to sync stores into sent, so each test clears the list after checking it
  // and then sees only what the next Update adds.
  window::AudioSync sync{[this](window::MixCommand c) { sent.push_back(std::move(c)); }};
  engine::AudioSource* source = nullptr;
};

TEST_F(AudioSyncTest, StartsRestartsLevelsAndStopsFollowTheSources) {
  sync.Update();
  EXPECT_TRUE(sent.empty()) << "nothing plays yet";
  source->loop = true;
  source->volume = 0.8f;
  source->Play();
  sync.Update();
  ASSERT_EQ(sent.size(), 1u);
  const auto* start = std::get_if<MixStart>(&sent[0]);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->clip, source->clip);
  EXPECT_TRUE(start->loop);
  EXPECT_FLOAT_EQ(start->volume, 0.8f);
  // Copied out now because start points into sent, which is cleared on the next line.
  const auto voice = start->voice;
  sent.clear();
  StepFrames(3);
  sync.Update();
  EXPECT_TRUE(sent.empty()) << "a playing source sends nothing new";

  // Muting sends a level and not a stop, so the voice keeps its place in the clip.
  source->mute = true;
  sync.Update();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(std::get<MixLevel>(sent[0]).mute);
  sent.clear();

  source->Play();  // from the beginning again
  sync.Update();
  // A restart is sent as a stop of the old voice followed by a start under a new number. A late
  // message about the old voice therefore cannot touch the new one.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(std::get<MixStop>(sent[0]).voice, voice);
  EXPECT_NE(std::get<MixStart>(sent[1]).voice, voice);
  sent.clear();

  source->gameObject()->SetActive(false);  // stops the source
  sync.Update();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(std::get_if<MixStop>(&sent[0]));
  EXPECT_EQ(sync.voices(), 0u);
}

TEST_F(AudioSyncTest, AClipThatRanItsLengthStopsItsVoice) {
  source->Play();
  sync.Update();
  sent.clear();
  // Engine time runs past the clip's end, yet the stop is only sent when Update next looks at the
  // source.
  RunFor(0.6);  // the clip is 0.5 s
  sync.Update();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(std::get_if<MixStop>(&sent[0]));
}

TEST_F(AudioSyncTest, TheParentsChannelLevelsScaleTheVoiceAtOnceAndPlaybackGoesOn) {
  source->channel = engine::AudioChannel::Narration;
  source->volume = 0.8f;
  engine::AudioChannels::Set(engine::AudioChannel::Narration, {true, 0.5f});
  source->Play();
  sync.Update();
  ASSERT_EQ(sent.size(), 1u);
  // The voice gets the source's volume times the channel's level: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(std::get<MixStart>(sent[0]).volume, 0.4f);
  sent.clear();

  struct Case {
    const char* name;
    engine::AudioChannel channel;
    engine::ChannelLevel level;
    bool allMuted;
    float volume;  // what the voice gets
  };
  // The rows build on each other, as channel levels stay set. Narration off gives 0, on at 1.0
  // gives 0.8 * 1.0, and muting everything gives 0 again. The last row lifts that mute and turns
  // off Music, so the narration voice is back at 0.8.
  for (const Case& c : {Case{"narration off", engine::AudioChannel::Narration, {false, 0.5f}, false, 0.0f},
                        Case{"narration on again, louder", engine::AudioChannel::Narration, {true, 1.0f}, false, 0.8f},
                        Case{"all muted", engine::AudioChannel::Narration, {true, 1.0f}, true, 0.0f},
                        Case{"another channel changes nothing here", engine::AudioChannel::Music, {false, 0.0f}, false, 0.8f}}) {
    SCOPED_TRACE(c.name);
    engine::AudioChannels::Set(c.channel, c.level);
    engine::AudioChannels::SetAllMuted(c.allMuted);
    sync.Update();
    // The last command holds the level now in force. -1 stands for no command at all, which is
    // accepted only where 0.8 is expected.
    const float now = sent.empty() ? -1 : std::get<MixLevel>(sent.back()).volume;
    if (!sent.empty()) EXPECT_FLOAT_EQ(now, c.volume);
    else EXPECT_FLOAT_EQ(0.8f, c.volume) << "no change sent";
    sent.clear();
    // Silence by level leaves the source playing, unlike deactivating its object, which stops it.
    EXPECT_TRUE(source->isPlaying()) << "silenced, not stopped: the page's timing follows the clip";
  }
  EXPECT_FLOAT_EQ(engine::AudioChannels::Gain(engine::AudioChannel::Effects), 1.0f) << "effects untouched";
}

// The raw file is read as 16-bit samples in the machine's own byte order. It may be read while it
// is still being written, so a single odd byte at the end is dropped by the division, and a file
// that is not there yet gives an empty list.
std::vector<std::int16_t> ReadSamples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// The real callback on SDL's sound thread, writing its output to a file.
TEST(AudioOutputDisk, TheCallbackMixesTwoClipsOneLoopingIntoTheDevice) {
  testing_support::TempFolder folder;
  const auto file = folder.path() / "out.raw";
  // SDL reads these variables when the driver and device are opened, so they must be set before
  // Open. At 48000 Hz a buffer of 512 frames lasts about 10.7 ms; with a delay of 2 ms per buffer
  // the file fills faster than the sound would play.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  int rate = 0;
  {
    auto out = window::AudioOutput::Open({48000, 512});
    ASSERT_TRUE(out->hasDevice());
    EXPECT_EQ(out->driver(), "disk");
    // The device may settle on another rate than the one asked for. Making both clips at its
    // actual rate avoids resampling, so the exact values 100 and 7 appear in the file.
    rate = out->rate();
    const int frames = rate / 10;  // 0.1 s
    out->Submit(MixStart{1, Constant(rate, 1, frames, 100), 0, false, 1, false});
    out->Submit(MixStart{2, Constant(rate, 2, 777, 7), 0, true, 1, false});
    // Until the first clip has ended and the loop went on alone for a while (a busy machine is slower).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls the file until it ends in a long enough run of plain 7. Reaching the deadline does not
    // fail the test here; the checks further down do that if the sound is missing.
    while (std::chrono::steady_clock::now() < deadline) {
      const auto samples = ReadSamples(file);
      std::size_t loopAlone = 0;
      // Counts the 7s at the end of what has been written, since any other value sets it back to
      // 0. It counts samples, not frames: at 48000 Hz the loop ends after more than 4800 of them,
      // which is 0.05 s of stereo.
      for (std::size_t k = 0; k < samples.size(); ++k) loopAlone = samples[k] == 7 ? loopAlone + 1 : 0;
      if (loopAlone > static_cast<std::size_t>(rate) / 10) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    out->Submit(MixStop{2});
    // Gives the sound thread time to take the stop and write some silence. ReleaseEnded then lets
    // go of the finished clips on this thread, not in the callback.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    out->ReleaseEnded();
  }
  // Leaving the block has destroyed the output, so the file is finished before it is read below.
  // The driver goes back to "dummy" so that later tests open no disk file.
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const std::vector<std::int16_t> samples = ReadSamples(file);
  ASSERT_GT(samples.size(), static_cast<std::size_t>(rate));
  // Every sample is a sum of what was playing: the first clip (100) for exactly its length, the loop (7) in
  // one unbroken run that outlasts it, silence after the stop. The two starts may fall in different device
  // buffers when the sound thread runs between them, so they are not required to coincide.
  const std::size_t frames = static_cast<std::size_t>(rate / 10);
  // loopFrom starts at the end and loopTo at 0, so if the loop is never heard they stay in the
  // wrong order and the check below fails.
  std::size_t firstClip = 0, loopFrom = samples.size(), loopTo = 0, firstClipTo = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const int v = samples[k];
    ASSERT_TRUE(v == 0 || v == 7 || v == 100 || v == 107) << "sample " << k << " is " << v;
    // Only 100 and 107 reach 100, so this counts the samples in which the first clip sounds. 107
    // also passes the next test, as 107 % 100 is 7, and is counted for both clips.
    if (v >= 100) {
      ++firstClip;
      firstClipTo = k + 1;
    }
    if (v % 100 == 7) {
      loopFrom = std::min(loopFrom, k);
      loopTo = k + 1;
    }
  }
  EXPECT_EQ(firstClip, frames * 2) << "the first clip plays whole, once";
  ASSERT_LT(loopFrom, loopTo);
  // An even index is a left sample, so the loop starts on a whole frame.
  EXPECT_EQ(loopFrom % 2, 0u);
  for (std::size_t k = loopFrom; k < loopTo; ++k) ASSERT_EQ(samples[k] % 100, 7) << "the loop is unbroken at " << k;
  EXPECT_GT(loopTo, firstClipTo) << "the loop went on after the other clip";
  for (std::size_t k = loopTo; k < samples.size(); ++k) ASSERT_EQ(samples[k], 0) << "after the stop, sample " << k;
  const long long sum = std::accumulate(samples.begin(), samples.end(), 0LL);
  // The clips' shares are added separately, so the sum holds however far their starts lie apart.
  // At 48000 Hz the first clip gives 2 * 4800 * 100 = 960000, and the loop adds 7 for each sample
  // of its run.
  EXPECT_EQ(sum, 2LL * static_cast<long long>(frames) * 100 + 7LL * static_cast<long long>(loopTo - loopFrom));
}

// A driver name that SDL does not know must not make Open fail. The caller still gets an output
// that takes commands, so the rest of the program needs no special case for a machine without
// sound.
TEST(AudioOutputNone, WithoutASoundDeviceNothingFails) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto out = window::AudioOutput::Open();
  EXPECT_TRUE(out);
  EXPECT_EQ(out->driver(), "dummy") << "the silent driver stands in";
  out->Submit(MixStart{1, Constant(48000, 1, 100, 1), 0, false, 1, false});
  out->ReleaseEnded();
  // The variable belongs to the whole process, so the unknown name must not stay set for tests
  // that run afterwards.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
