/*
 * Tests when a source counts as playing, measured in game time by stepping frames of 1/60 s. The
 * fixture gives each test a source with a silent half-second clip, so playback started by Play
 * should end on the thirtieth frame at normal speed. Other tests change the time scale, mute,
 * stop, deactivate or swap the clip along the way.
 */
#include "engine/media/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/time/Time.h"
#include "tests/support/EngineTest.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

// 0.5 s: 30 frames of 1/60 s.
std::shared_ptr<AudioClip> HalfSecond() {
  // 4000 mono samples at 8000 a second.
  return std::make_shared<AudioClip>("half", 8000, 1, std::vector<std::int16_t>(4000, 0));
}

class AudioSourceTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Step();
    source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>(
        [](AudioSource& s) { s.clip = HalfSecond(); });
  }
  AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, PlaysForTheClipLengthInGameTime) {
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  // One frame short of the end: 29 / 60 s is still under 0.5 s, and the next frame reaches it.
  StepFrames(29);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29.0 / 60.0, 1e-6);
  StepFrames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, FollowsTimeScale) {
  source->Play();
  engine::Time::SetTimeScale(0.0f);
  StepFrames(100);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  engine::Time::SetTimeScale(0.5f);
  // Half speed: 60 frames make the clip's 0.5 s.
  StepFrames(59);
  // 59 frames at half speed are 59 / 120 s, just under the clip's 0.5 s.
  EXPECT_TRUE(source->isPlaying());
  StepFrames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsPlaybackAndPlayStartsOver) {
  source->Play();
  StepFrames(10);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  source->Play();
  StepFrames(20);
  // Restarted: 20 frames in, not 30.
  EXPECT_TRUE(source->isPlaying());
  // Play during playback starts over as well; otherwise 20 + 29 = 49 frames would be past the end.
  source->Play();
  StepFrames(29);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  source->mute = true;
  source->Play();
  StepFrames(15);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->mute);
  source->mute = false;
  // 15 muted and 15 audible frames add up to the full 30, so muted time counts.
  StepFrames(15);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStops) {
  source->Play();
  StepFrames(2);
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
  source->clip.reset();
  engine::LogCapture log;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "without a clip"));
}

TEST_F(AudioSourceTest, ChangingTheClipKeepsThePlayingOneUntilPlay) {
  source->Play();
  // 80000 samples at 8000 a second last 10 s. The old clip still ends after 30 frames, and only
  // the next Play picks up the long one.
  source->clip = std::make_shared<AudioClip>("long", 8000, 1, std::vector<std::int16_t>(80000, 0));
  StepFrames(30);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  StepFrames(30);
  EXPECT_TRUE(source->isPlaying());
}
