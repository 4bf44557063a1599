#pragma once
// Plays a video (a file path or an address) into a texture. Play() prepares it in the background; the
// prepared notice comes in a later frame once the first picture is ready, and the end notice when the
// last picture has been shown. Playback follows unscaled time. Disabling or destroying the player stops it.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/AppStatic.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"

namespace engine {

class Texture;
class VideoDecoder;

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  std::string url;
  bool playOnAwake = true;
  bool isLooping = false;
  // Frames are drawn here; an empty one is sized to the video when it is prepared.
  std::shared_ptr<Texture> targetTexture;

  Event<VideoPlayer&> prepareCompleted;
  Event<VideoPlayer&> loopPointReached;
  Event<VideoPlayer&, const std::string&> errorReceived;

  void Play();
  void Stop();
  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  // Seconds of playback shown so far.
  double time() const;
  int64_t frame() const { return framesShown_; }

  // On a virtual clock: each frame waits (at most `limit` of wall time per video) until the decoder knows
  // what is due, so the pictures shown and the notices' frames do not depend on the machine's speed. A video
  // that takes longer once is no longer waited for (with a log line). Off with each app run's start.
  static void PlayInLockstep(std::optional<std::chrono::milliseconds> limit) { lockstep_ = limit; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Open();
  void Fail(const std::string& text);

  std::unique_ptr<VideoDecoder> decoder_;
  bool prepared_ = false;
  bool playing_ = false;
  bool restarting_ = false;  // looping back to the start: no second prepared notice
  double startedAt_ = 0;  // unscaled time when the first picture showed
  int64_t framesShown_ = 0;
  bool lockstepGivenUp_ = false;

  static AppStatic<std::optional<std::chrono::milliseconds>> lockstep_;
};

}  // namespace engine
