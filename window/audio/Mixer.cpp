/*
 * Keeps a list of voices, each reading a shared clip at a 32.32 fixed-point position, and sums
 * them into 16-bit output. Apply changes the list between buffers; Mix advances each voice, adds
 * it into a 32-bit accumulator and clamps once at the end. Clips of finished voices move to ended_
 * and wait there for TakeEnded, so the mixer does not drop its reference while mixing.
 */
#include "window/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/media/AudioClip.h"

namespace window {
namespace {

// One whole clip frame: the upper 32 bits of a position are the frame index, the lower 32 the
// fraction.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

// How far the voice's clip moves per output frame, in 32.32 clip frames.
std::uint64_t StepFor(const engine::AudioClip& clip, int rate) {
  // A 24000 Hz clip at 48000 Hz output steps by half a frame, 1 << 31, so each clip frame spans
  // two output frames.
  return (static_cast<std::uint64_t>(clip.frequency()) << 32) / static_cast<std::uint64_t>(rate);
}

}  // namespace

// A rate of zero or less becomes 48000, which keeps StepFor from dividing by zero; a channel count
// other than 1 becomes 2.
Mixer::Mixer(int rate, int channels) : rate_(rate > 0 ? rate : 48000), channels_(channels == 1 ? 1 : 2) {}

bool Mixer::IsPlaying(std::uint64_t voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void Mixer::End(std::size_t index) {
  // The clip is moved out before the erase, so removing the voice releases nothing here.
  ended_.push_back(std::move(voices_[index].clip));
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Mixer::Apply(MixCommand command) {
  // Gives voices_.size() when no voice has the id, so commands for voices that already ended are
  // ignored.
  const auto find = [&](std::uint64_t id) {
    return static_cast<std::size_t>(
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; }) - voices_.begin());
  };
  if (auto* start = std::get_if<MixStart>(&command)) {
    if (const std::size_t i = find(start->voice); i < voices_.size()) End(i);
    if (!start->clip || start->clip->sampleFrames() <= 0) {
      // Even a clip with no frames goes back through ended_ instead of being released here.
      if (start->clip) ended_.push_back(std::move(start->clip));
      return;
    }
    const auto frames = static_cast<std::uint64_t>(start->clip->sampleFrames());
    // In clip frames: 0.5 s at 44100 Hz is 22050. A negative offset starts at 0.
    double offset = std::max(0.0, start->offsetSeconds) * start->clip->frequency();
    std::uint64_t position = 0;
    // A looping start past the end wraps: 2.5 s into a one-second clip at 44100 Hz is frame
    // 110250, which becomes 22050.
    if (offset < static_cast<double>(frames)) position = static_cast<std::uint64_t>(offset * static_cast<double>(kOne));
    else if (start->loop) position = static_cast<std::uint64_t>(std::fmod(offset, static_cast<double>(frames)) * static_cast<double>(kOne));
    else {  // already over
      ended_.push_back(std::move(start->clip));
      return;
    }
    // Computed before the next statement moves the clip away.
    const std::uint64_t step = StepFor(*start->clip, rate_);
    voices_.push_back({start->voice, std::move(start->clip), position, step, start->loop,
                       std::clamp(start->volume, 0.0f, 1.0f), start->mute});
  } else if (const auto* stop = std::get_if<MixStop>(&command)) {
    if (const std::size_t i = find(stop->voice); i < voices_.size()) End(i);
  } else if (const auto* level = std::get_if<MixLevel>(&command)) {
    if (const std::size_t i = find(level->voice); i < voices_.size()) {
      voices_[i].volume = std::clamp(level->volume, 0.0f, 1.0f);
      voices_[i].mute = level->mute;
    }
  } else if (const auto* master = std::get_if<MixMaster>(&command)) {
    masterVolume_ = std::clamp(master->volume, 0.0f, 1.0f);
    masterMute_ = master->mute;
  }
}

std::int32_t Mixer::GainQ16(const Voice& v) const {
  if (v.mute || masterMute_) return 0;
  // 65536 is full gain: volume 0.5 under a master of 0.5 gives 16384.
  return static_cast<std::int32_t>(std::lround(v.volume * masterVolume_ * 65536.0f));
}

bool Mixer::MixVoice(Voice& v, std::span<std::int32_t> acc, std::size_t frames) const {
  const engine::AudioClip& clip = *v.clip;
  const std::span<const std::int16_t> data = clip.data();
  const int clipChannels = clip.channels();
  const auto clipFrames = static_cast<std::uint64_t>(clip.sampleFrames());
  const std::uint64_t end = clipFrames << 32;
  const std::int32_t gain = GainQ16(v);
  // Channel c of clip frame i.
  const auto sample = [&](std::uint64_t i, int c) -> std::int32_t {
    // Capping the channel index lets a mono clip's one channel serve both outputs.
    return data[static_cast<std::size_t>(i) * static_cast<std::size_t>(clipChannels) +
                static_cast<std::size_t>(std::min(c, clipChannels - 1))];
  };
  for (std::size_t f = 0; f < frames; ++f) {
    if (v.position >= end) {
      if (!v.loop) return false;
      // The remainder keeps the fraction, so the loop has no jump in timing, and it copes with a
      // step longer than the clip.
      v.position %= end;
    }
    const std::uint64_t i = v.position >> 32;
    // With a = 100, b = 300 and a position halfway between them, frac is 32768 and the result is
    // 200.
    const auto frac = static_cast<std::int64_t>(v.position & (kOne - 1)) >> 16;  // 16 bits of fraction
    std::uint64_t next = i + 1;
    // The last frame blends into frame 0 when looping and into itself otherwise, so no read passes
    // the clip's end.
    if (next >= clipFrames) next = v.loop ? 0 : i;
    // A silent voice skips the sums but still advances, so unmuting picks it up where it would
    // have been.
    if (gain != 0) {
      for (int c = 0; c < channels_; ++c) {
        std::int32_t s;
        if (channels_ == 1 && clipChannels > 1) {
          const std::int32_t a = (sample(i, 0) + sample(i, 1)) / 2, b = (sample(next, 0) + sample(next, 1)) / 2;
          s = a + static_cast<std::int32_t>(((b - a) * frac) >> 16);
        } else {
          const std::int32_t a = sample(i, c), b = sample(next, c);
          s = a + static_cast<std::int32_t>(((b - a) * frac) >> 16);
        }
        acc[f * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] +=
            static_cast<std::int32_t>((static_cast<std::int64_t>(s) * gain) >> 16);
      }
    }
    v.position += v.step;
  }
  // Ends the voice in the buffer that used up its last frame, not one buffer later.
  if (v.position >= end && !v.loop) return false;
  return true;
}

void Mixer::Mix(std::span<std::int16_t> out) {
  const std::size_t frames = out.size() / static_cast<std::size_t>(channels_);
  acc_.assign(frames * static_cast<std::size_t>(channels_), 0);
  // The index moves on only when the voice stays, since End shifts the next voice into this slot.
  for (std::size_t i = 0; i < voices_.size();) {
    if (MixVoice(voices_[i], acc_, frames)) ++i;
    else End(i);
  }
  // Clamping waits until all voices are summed: 30000 + 10000 becomes 32767, while 30000 + 10000 -
  // 15000 stays 25000.
  for (std::size_t k = 0; k < acc_.size(); ++k)
    out[k] = static_cast<std::int16_t>(std::clamp<std::int32_t>(acc_[k], std::numeric_limits<std::int16_t>::min(),
                                                                std::numeric_limits<std::int16_t>::max()));
  // Samples left over when `out` is not a whole number of frames are silenced.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(acc_.size()), out.end(), std::int16_t{0});
}

void Mixer::TakeEnded(std::vector<std::shared_ptr<const engine::AudioClip>>& into) {
  for (auto& clip : ended_) into.push_back(std::move(clip));
  ended_.clear();
}

}  // namespace window
