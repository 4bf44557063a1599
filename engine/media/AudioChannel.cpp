/*
 * Keeps each channel's switch and volume, and one mute over them all, in a single per-app state
 * that Gain reduces to one multiplier.
 */
#include "engine/media/AudioChannel.h"

#include <algorithm>
#include <array>

#include "engine/core/AppStatic.h"

namespace engine {
namespace {

struct Levels {
  std::array<ChannelLevel, 3> channels{};
  bool allMuted = false;
};
AppStatic<Levels> g_levels;

// The enum's values index the array, so they must stay 0 to 2.
size_t Slot(AudioChannel channel) { return static_cast<size_t>(channel); }

}  // namespace

ChannelLevel AudioChannels::Get(AudioChannel channel) { return g_levels->channels[Slot(channel)]; }

void AudioChannels::Set(AudioChannel channel, ChannelLevel level) {
  level.volume = std::clamp(level.volume, 0.0f, 1.0f);
  g_levels->channels[Slot(channel)] = level;
}

bool AudioChannels::allMuted() { return g_levels->allMuted; }
void AudioChannels::SetAllMuted(bool muted) { g_levels->allMuted = muted; }

float AudioChannels::Gain(AudioChannel channel) {
  const ChannelLevel& l = g_levels->channels[Slot(channel)];
  // Muting leaves the stored volume alone, so it applies again once the mute is lifted.
  return g_levels->allMuted || !l.on ? 0.0f : l.volume;
}

}  // namespace engine
