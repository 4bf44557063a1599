#include "window/audio/AudioOutput.h"

#include <SDL.h>

#include <cstring>
#include <span>

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "window/audio/AlsaMessages.h"

namespace window {

namespace {

// SDL's silent driver: it runs the callback in real time and plays nothing.
bool StartSilentDriver() {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return started;
}

// What ALSA said while a device was sought, for the line that says what came of it.
std::string AlsaSaid() {
  const AlsaMessages::Caught caught = AlsaMessages::Take();
  if (caught.count == 0) return {};
  return "; ALSA said " + std::to_string(caught.count) + (caught.count == 1 ? " line" : " lines") + ", the last: " + caught.last;
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(Options options) {
  AlsaMessages::Catch();
  std::unique_ptr<AudioOutput> out(new AudioOutput());
  SDL_AudioSpec want{};
  want.freq = options.rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(options.bufferFrames);
  want.callback = &AudioOutput::Callback;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  const auto open = [&] { return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE); };
  // The default drivers fail on a machine without a sound card (at start or at opening); the silent one works.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    out->subsystem_ = true;
    out->device_ = open();
    if (out->device_ == 0) {
      engine::Debug::LogWarning(std::string("Audio: cannot open a sound device (") + SDL_GetError() + AlsaSaid() +
                                "); using the silent driver");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      out->subsystem_ = false;
    }
  } else {
    engine::Debug::LogWarning(std::string("Audio: no sound device (") + SDL_GetError() + AlsaSaid() + "); using the silent driver");
  }
  if (out->device_ == 0) {
    if (!StartSilentDriver()) {
      engine::Debug::LogWarning(std::string("Audio: no silent driver either (") + SDL_GetError() + "); no sound");
      return out;
    }
    out->subsystem_ = true;
    out->device_ = open();
    if (out->device_ == 0) {
      engine::Debug::LogWarning(std::string("Audio: cannot open the silent driver (") + SDL_GetError() + "); no sound");
      return out;
    }
  }
  out->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown";
  out->rate_ = have.freq;
  out->channels_ = 2;
  {
    // Published under the lock the callback takes first, so the sound thread sees it whole.
    std::lock_guard lock(out->mutex_);
    out->mixer_ = std::make_unique<Mixer>(have.freq, 2);
  }
  SDL_PauseAudioDevice(out->device_, 0);
  // With the silent driver, what ALSA said is in the line above.
  const std::string said = AlsaSaid();
  engine::Debug::Log("Audio: " + out->driver_ + " at " + std::to_string(have.freq) + " Hz" + (out->driver_ == "dummy" ? "" : said));
  return out;
}

AudioOutput::~AudioOutput() {
  // Closing waits for a callback in progress, so nothing runs on the sound thread after this.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (const std::string said = AlsaSaid(); !said.empty()) engine::Debug::LogWarning("Audio: while playing" + said);
}

void AudioOutput::Submit(MixCommand command) {
  if (device_ == 0) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(command));
}

void AudioOutput::ReleaseEnded() {
  std::vector<std::shared_ptr<const engine::AudioClip>> ended;
  {
    std::lock_guard lock(mutex_);
    ended.swap(ended_);
  }
  // The clips are freed here, on the main thread, as `ended` goes.
}

void AudioOutput::Callback(void* self, unsigned char* stream, int length) {
  static_cast<AudioOutput*>(self)->Fill(stream, length);
}

void AudioOutput::Fill(unsigned char* stream, int length) {
  {
    std::lock_guard lock(mutex_);
    taken_.swap(pending_);
  }
  if (!mixer_) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
    return;
  }
  for (auto& command : taken_) mixer_->Apply(std::move(command));
  taken_.clear();
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  mixer_->Mix(std::span(samples, static_cast<std::size_t>(length) / sizeof(std::int16_t)));
  std::vector<std::shared_ptr<const engine::AudioClip>> ended;
  mixer_->TakeEnded(ended);
  if (!ended.empty()) {
    std::lock_guard lock(mutex_);
    for (auto& clip : ended) ended_.push_back(std::move(clip));
  }
}

}  // namespace window
