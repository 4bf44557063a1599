/*
 * Keeps playback as a start time plus the clip that Play picked, and works out each answer from
 * the game clock when asked, so nothing has to tick or mark the end.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/time/Time.h"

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

// The end is exclusive: a 2-second clip started at 5 no longer plays at 7.
bool AudioSource::isPlaying() const { return playing_ && Time::time() - startTime_ < playing_->length(); }

double AudioSource::time() const { return isPlaying() ? Time::time() - startTime_ : 0.0; }

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
