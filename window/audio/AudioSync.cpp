/*
 * Compares the playing audio sources with what was last sent and emits only the differences as
 * mixer commands. Each play of a source gets its own voice id; known_ and voiceOfSource_ index the
 * same voices from both ends and must change together. Update clears the seen marks, matches the
 * sources, then stops the voices left unmarked.
 */
#include "window/audio/AudioSync.h"

#include <vector>

#include "engine/media/AudioChannel.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/object/FindObjects.h"

namespace window {

void AudioSync::Update() {
  for (auto& [voice, k] : known_) k.seen = false;
  for (const engine::AudioSource* s : engine::FindObjectsOfType<engine::AudioSource>()) {
    if (!s->enabled() || !s->isPlaying() || !s->playingClip()) continue;
    const std::uint64_t source = s->id().serial;
    // The parent's channel controls scale the source's own volume.
    const float volume = s->volume * engine::AudioChannels::Gain(s->channel);
    auto at = voiceOfSource_.find(source);
    if (at != voiceOfSource_.end()) {
      Known& k = known_.at(at->second);
      // An equal play number means the same play continues, so at most a level change is sent.
      if (k.serial == s->playSerial()) {
        k.seen = true;
        if (k.volume != volume || k.mute != s->mute) {
          k.volume = volume;
          k.mute = s->mute;
          sink_(MixLevel{at->second, volume, s->mute});
        }
        continue;
      }
      // Played again: the old voice stops, a new one starts from the clip's beginning.
      sink_(MixStop{at->second});
      // This erase comes first because it reads its key through `at`, which the next line
      // invalidates.
      known_.erase(at->second);
      voiceOfSource_.erase(at);
    }
    const std::uint64_t voice = nextVoice_++;
    known_[voice] = {source, s->playSerial(), volume, s->mute, true};
    voiceOfSource_[source] = voice;
    sink_(MixStart{voice, std::shared_ptr<const engine::AudioClip>(s->playingClip()), s->time(), s->loop, volume,
                   s->mute});
  }
  // Ids are gathered first because erasing from known_ inside its own range loop would invalidate
  // the iterator.
  std::vector<std::uint64_t> gone;
  for (const auto& [voice, k] : known_)
    if (!k.seen) gone.push_back(voice);
  for (const std::uint64_t voice : gone) {
    sink_(MixStop{voice});
    // The source serial is read from the known_ entry, so that entry must go last.
    voiceOfSource_.erase(known_.at(voice).source);
    known_.erase(voice);
  }
}

void AudioSync::StopAll() {
  for (const auto& [voice, k] : known_) sink_(MixStop{voice});
  known_.clear();
  voiceOfSource_.clear();
}

}  // namespace window
