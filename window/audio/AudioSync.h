#pragma once
// Follows the running engine's audio sources once a frame and tells the mixer what changed: a source that
// started (or restarted) playing, one that stopped or ended, a new volume or mute. It only reads the
// sources; the mixer never calls into the engine.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "window/audio/Mixer.h"

namespace window {

class AudioSync {
 public:
  using Sink = std::function<void(MixCommand)>;
  explicit AudioSync(Sink sink) : sink_(std::move(sink)) {}

  // Reads every active source; sends the differences since the last call.
  void Update();
  // Stops every voice it started (the engine is going away).
  void StopAll();

  std::size_t voices() const { return known_.size(); }

 private:
  struct Known {
    std::uint64_t source;  // object serial of the source
    std::uint64_t serial;  // its play number
    float volume;
    bool mute;
    bool seen;
  };
  Sink sink_;
  std::unordered_map<std::uint64_t, Known> known_;  // by voice id
  std::unordered_map<std::uint64_t, std::uint64_t> voiceOfSource_;
  std::uint64_t nextVoice_ = 1;
};

}  // namespace window
