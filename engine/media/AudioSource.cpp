#include "engine/media/AudioSource.h"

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
  playing_ = clip;
  startTime_ = Time::time();
}

void AudioSource::Stop() { playing_.reset(); }

bool AudioSource::isPlaying() const { return playing_ && Time::time() - startTime_ < playing_->length(); }

double AudioSource::time() const { return isPlaying() ? Time::time() - startTime_ : 0.0; }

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
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}
