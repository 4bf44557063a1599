#pragma once
// The app's sound in three channels a parent sets apart (narration, sound effects, music), each on or off
// with its own volume, and one mute over all of them. An audio output multiplies a source's own volume by
// its channel's gain; playback itself (and so every timing that follows a clip) goes on either way.
// Levels start fresh with each app run.
namespace engine {

enum class AudioChannel { Effects, Narration, Music };

struct ChannelLevel {
  bool on = true;
  float volume = 1.0f;  // 0 to 1
};

class AudioChannels {
 public:
  static ChannelLevel Get(AudioChannel channel);
  // The volume is clamped to 0..1.
  static void Set(AudioChannel channel, ChannelLevel level);
  static bool allMuted();
  static void SetAllMuted(bool muted);
  // 0 when the channel is off or everything is muted, else its volume.
  static float Gain(AudioChannel channel);
};

}  // namespace engine
