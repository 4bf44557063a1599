/*
 * Drives a background decoder from the engine's frame loop and copies or swaps its pictures into a
 * texture. Play() opens a decoder; Update() then waits for the first picture, starts the clock,
 * and from there takes whichever picture is due at time(). At the end it either opens a fresh
 * decoder to loop or drops it. Errors go through Fail(), which leaves the player stopped.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/media/Texture.h"
#include "engine/time/Time.h"
#include "engine/video/VideoDecoder.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

namespace engine {

AppStatic<std::optional<std::chrono::milliseconds>> VideoPlayer::lockstep_;

VideoPlayer::VideoPlayer() = default;
// Defined here because the header only forward-declares VideoDecoder, and unique_ptr needs the
// complete type to delete it.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Start() {
  if (playOnAwake) Play();
}

void VideoPlayer::Play() {
  if (playing_) return;
  playing_ = true;
  if (!decoder_) Open();
}

void VideoPlayer::Open() {
  prepared_ = false;
  framesShown_ = 0;
  lockstepGivenUp_ = false;
  if (url.empty()) return Fail("no address to play");
  decoder_ = std::make_unique<VideoDecoder>(url);
}

void VideoPlayer::Stop() {
  decoder_.reset();  // joins its thread
  playing_ = false;
  restarting_ = false;
  prepared_ = false;
  framesShown_ = 0;
}

void VideoPlayer::OnDisable() { Stop(); }

double VideoPlayer::time() const { return prepared_ ? Time::unscaledTime() - startedAt_ : 0.0; }

void VideoPlayer::Fail(const std::string& text) {
  Debug::LogError("VideoPlayer on '" + name() + "' (" + url + "): " + text);
  decoder_.reset();
  playing_ = false;
  prepared_ = false;
  errorReceived.Invoke(*this, text);
}

void VideoPlayer::Update() {
  if (!playing_ || !decoder_) return;
  if (lockstep_.get() && !lockstepGivenUp_ && !decoder_->WaitForFrameAt(prepared_ ? time() : -1.0, *lockstep_.get())) {
    lockstepGivenUp_ = true;
    Debug::LogWarning("VideoPlayer on '" + name() + "' (" + url + "): the decoder is too slow to keep in step; its pictures come as they come");
  }
  // An error waits while a decoded picture is still queued, so what was decoded before it gets
  // shown first.
  if (auto error = decoder_->error(); error && !decoder_->HasFrame()) return Fail(*error);

  if (!prepared_) {
    // A stream that ends before its first picture would otherwise leave the player waiting for ever.
    if (decoder_->finished()) return Fail("no pictures in the video");
    const auto info = decoder_->info();
    if (!info || !decoder_->HasFrame()) return;
    // A texture of the wrong size is replaced in place, so others sharing the pointer see the new
    // size.
    if (!targetTexture) targetTexture = std::make_shared<Texture>(info->width, info->height);
    else if (targetTexture->width() != info->width || targetTexture->height() != info->height)
      *targetTexture = Texture(info->width, info->height);
    prepared_ = true;
    // Playback counts from here, not from Play(): started at 12.5, an unscaled time of 12.75 gives
    // time() 0.25.
    startedAt_ = Time::unscaledTime();
    const bool firstTime = !restarting_;
    restarting_ = false;
    if (firstTime) {
      prepareCompleted.Invoke(*this);
      if (!playing_ || !decoder_) return;  // a listener stopped it
    }
  }

  if (auto picture = decoder_->TakeFrameAt(time())) {
    ++framesShown_;
    // The frame's buffer becomes the texture's, and the texture's old one goes back for the next frame.
    if (targetTexture->SwapPixels(picture->rgba)) {
      decoder_->Recycle(std::move(picture->rgba));
    } else {
      auto pixels = targetTexture->pixels();
      std::memcpy(pixels.data(), picture->rgba.data(), std::min(pixels.size(), picture->rgba.size()));
    }
  }

  // Checked after the take above, so the last picture is in the texture before the end notice.
  if (decoder_->finished()) {
    if (isLooping) {
      Open();  // from the start, in a later frame
      // Set before the notice, so a listener calling Stop() clears it again.
      restarting_ = true;
      loopPointReached.Invoke(*this);
    } else {
      decoder_.reset();
      // Cleared before the notice, so a listener can call Play() to start over.
      playing_ = false;
      loopPointReached.Invoke(*this);
    }
  }
}

}  // namespace engine

void engine::RegisterVideoPlayer(scenefile::Registry& r) {
  r.Register<VideoPlayer>("VideoPlayer")
      .Field("url", &VideoPlayer::url)
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("targetTexture", &VideoPlayer::targetTexture)
      .Method("Play", &VideoPlayer::Play)
      .Method("Stop", &VideoPlayer::Stop);
}
