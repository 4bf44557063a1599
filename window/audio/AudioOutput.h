#pragma once
// The sound device: SDL's audio callback runs the mixer on SDL's sound thread. The main thread hands it
// commands through a short-locked queue (taken once per buffer); clips of ended voices come back the same
// way and are released on the main thread. Without a usable device it falls back to SDL's silent driver,
// and failing that to none: commands are then dropped and nothing fails.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "window/audio/Mixer.h"

namespace window {

class AudioOutput {
 public:
  struct Options {
    int rate = 48000;
    int bufferFrames = 1024;
  };
  // Never null.
  static std::unique_ptr<AudioOutput> Open(Options options);
  static std::unique_ptr<AudioOutput> Open() { return Open(Options{}); }
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Main thread. The commands take effect before the next buffer is mixed, in order.
  void Submit(MixCommand command);
  // Main thread, once a frame: frees the clips the sound thread is done with.
  void ReleaseEnded();

  bool hasDevice() const { return device_ != 0; }
  // The SDL driver in use ("pulseaudio", "alsa", "dummy", "disk"...), or "none".
  const std::string& driver() const { return driver_; }
  int rate() const { return rate_; }
  int channels() const { return channels_; }

 private:
  AudioOutput() = default;
  static void Callback(void* self, unsigned char* stream, int length);
  void Fill(unsigned char* stream, int length);

  unsigned device_ = 0;
  bool subsystem_ = false;
  std::string driver_ = "none";
  int rate_ = 0;
  int channels_ = 2;
  std::unique_ptr<Mixer> mixer_;  // the sound thread's, once the device runs

  std::mutex mutex_;  // guards the two lists below, held only to swap them
  std::vector<MixCommand> pending_;
  std::vector<std::shared_ptr<const engine::AudioClip>> ended_;
  std::vector<MixCommand> taken_;  // sound thread only
};

}  // namespace window
