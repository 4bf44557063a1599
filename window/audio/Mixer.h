#pragma once
// Mixes playing clips into interleaved 16-bit output. Single-threaded: the audio output runs it on the sound
// thread and hands it commands between buffers; tests drive it directly. Clips at another rate are
// resampled linearly; mono clips go to every output channel, stereo ones left and right.
#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

namespace engine {
class AudioClip;
}

namespace window {

struct MixStart {
  std::uint64_t voice = 0;  // chosen by the caller; a start with a voice already playing restarts it
  std::shared_ptr<const engine::AudioClip> clip;
  double offsetSeconds = 0;  // where in the clip to begin
  bool loop = false;
  float volume = 1;
  bool mute = false;
};
struct MixStop {
  std::uint64_t voice = 0;
};
struct MixLevel {
  std::uint64_t voice = 0;
  float volume = 1;
  bool mute = false;
};
struct MixMaster {
  float volume = 1;
  bool mute = false;
};
using MixCommand = std::variant<MixStart, MixStop, MixLevel, MixMaster>;

class Mixer {
 public:
  // Output at `rate` samples per second with `channels` (1 or 2) interleaved.
  Mixer(int rate, int channels);

  void Apply(MixCommand command);
  // Fills `out` (a whole number of frames) with the mix; silence when nothing plays.
  void Mix(std::span<std::int16_t> out);

  // Clips of voices that ended or were stopped since the last call, for the caller to release elsewhere (the
  // sound thread never frees a clip).
  void TakeEnded(std::vector<std::shared_ptr<const engine::AudioClip>>& into);

  int rate() const { return rate_; }
  int channels() const { return channels_; }
  std::size_t playing() const { return voices_.size(); }
  bool IsPlaying(std::uint64_t voice) const;

 private:
  struct Voice {
    std::uint64_t id;
    std::shared_ptr<const engine::AudioClip> clip;
    std::uint64_t position;  // clip frames, 32.32 fixed point
    std::uint64_t step;      // per output frame, 32.32
    bool loop;
    float volume;
    bool mute;
  };
  // Adds the voice's next frames into acc; false once a non-looping voice has ended.
  bool MixVoice(Voice& v, std::span<std::int32_t> acc, std::size_t frames) const;
  void End(std::size_t index);
  std::int32_t GainQ16(const Voice& v) const;

  int rate_;
  int channels_;
  std::vector<Voice> voices_;
  std::vector<std::int32_t> acc_;
  std::vector<std::shared_ptr<const engine::AudioClip>> ended_;
  float masterVolume_ = 1;
  bool masterMute_ = false;
};

}  // namespace window
