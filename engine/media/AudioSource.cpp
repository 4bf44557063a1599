/*
 * Tracks playback as a clip and a start time, from which isPlaying and time() are worked out on
 * demand with no per-frame update. Enabling can start the clip and disabling stops it. The last
 * function registers the fields and methods under their names.
 */
#include "engine/media/AudioSource.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/time/Time.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

namespace engine {

void AudioSource::Play() {
  if (!clip) {
    Debug::LogWarning("AudioSource: Play without a clip on " + name());
    playing_.reset();
    return;
  }
  // Holds its own reference, so replacing `clip` leaves the current playback alone.
  playing_ = clip;
  startTime_ = Time::time();
  ++playSerial_;
}

void AudioSource::Stop() { playing_.reset(); }

// When a clip runs out only this answer changes; playing_ stays set until Stop or the next Play.
bool AudioSource::isPlaying() const {
  // A looping clip of zero length does not count as playing, which also keeps time() from dividing
  // by zero in fmod.
  return playing_ && (loop ? playing_->length() > 0 : Time::time() - startTime_ < playing_->length());
}

double AudioSource::time() const {
  if (!isPlaying()) return 0.0;
  const double elapsed = Time::time() - startTime_;
  // Six seconds into a looping 2.5-second clip, the position is 1.0.
  return loop ? std::fmod(elapsed, playing_->length()) : elapsed;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine

void engine::RegisterAudioSource(scenefile::Registry& r) {
  r.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .EnumField("channel", &AudioSource::channel,
                 {{"Effects", AudioChannel::Effects}, {"Narration", AudioChannel::Narration}, {"Music", AudioChannel::Music}})
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}
