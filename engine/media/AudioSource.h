#pragma once
// Plays a clip on its object. Playback is bookkept in game time (Time::time(), so it follows timeScale): a clip
// started at time t plays until t + its length, or until Stop when it loops. No sound is produced here; an
// audio output reads the playing clip, its play number, time(), loop, volume and mute from the sources.
#include <cstdint>
#include <memory>

#include "engine/media/AudioChannel.h"
#include "engine/object/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  // Silences the source; playback still advances.
  bool mute = false;
  // Plays the clip each time the source becomes enabled (so a page's narration starts with its page).
  bool playOnAwake = false;

  // Starts the clip from its beginning (again, if it was playing). Without a clip it logs a warning and
  // nothing plays.
  void Play();
  void Stop();

  // Starts again from the beginning when the clip ends; isPlaying stays true until Stop.
  bool loop = false;
  // 0 (silent) to 1 (as recorded).
  float volume = 1.0f;
  // Which of the parent's sound controls this source follows.
  AudioChannel channel = AudioChannel::Effects;
  // The clip Play last started (none after Stop), and a number that changes with every Play, so an output
  // can tell a restart from a clip that goes on.
  const std::shared_ptr<AudioClip>& playingClip() const { return playing_; }
  std::uint64_t playSerial() const { return playSerial_; }
  // True from Play until the clip's length has passed in game time (never for a looping one), or until Stop.
  bool isPlaying() const;
  // Seconds into the clip; 0 when not playing.
  double time() const;

 protected:
  void OnEnable() override;
  // Disabling the source or deactivating its object stops it.
  void OnDisable() override;

 private:
  std::shared_ptr<AudioClip> playing_;  // the clip Play started; swapping `clip` later does not change it
  double startTime_ = 0;
  std::uint64_t playSerial_ = 0;
};

}  // namespace engine
