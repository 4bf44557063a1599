#pragma once
// Plays a clip on its object. Playback is bookkept in game time (Time::time(), so it follows timeScale): a clip
// started at time t plays until t + its length. No sound is produced here; an audio output reads clip, time()
// and mute from the sources.
#include <memory>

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
  // True from Play until the clip's length has passed in game time, or until Stop.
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
};

}  // namespace engine
