#pragma once
// Decodes a video (a file in the assets folder, or an http/https address; see VideoAddress.h) on its own
// thread into RGBA frames, a few ahead of playback and within a memory budget. The main thread polls it;
// nothing here calls back.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/media/PixelBuffer.h"

namespace engine {

class VideoDecoder {
 public:
  struct Info {
    int width = 0;
    int height = 0;
    double lengthSeconds = 0;  // 0 when the container does not say
  };
  struct Frame {
    double seconds = 0;  // presentation time
    PixelBuffer rgba;    // width * height * 4 bytes
  };
  // Decoded frames kept ahead of playback: at most kAheadFrames and aheadBytes, but always one.
  static constexpr size_t kAheadFrames = 4;
  static constexpr size_t kDefaultAheadBytes = size_t{64} << 20;
  struct Options {
    std::optional<std::filesystem::path> assetsRoot;  // Resources::root() unless given
    size_t aheadBytes = kDefaultAheadBytes;
  };

  explicit VideoDecoder(std::string address) : VideoDecoder(std::move(address), Options{}) {}
  VideoDecoder(std::string address, Options options);
  // Stops the thread; a blocked open or read is interrupted.
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  std::optional<Info> info() const;
  std::optional<std::string> error() const;
  bool HasFrame() const;
  // The newest frame due at `seconds` of playback (older ones are dropped); none when none is due yet.
  std::optional<Frame> TakeFrameAt(double seconds);
  // Every frame has been decoded and taken.
  bool finished() const;
  // Every frame has been decoded; some may still wait to be taken.
  bool decodedAll() const;
  // Waits at most `limit` of wall time until what is due at `seconds` of playback is known: a frame later than
  // that, the end of the stream, every frame ahead in use, or an error; a negative `seconds` waits for the
  // first picture. For playback on a virtual clock, where what shows must not hang on the decoder's speed.
  // False when the limit passed first.
  bool WaitForFrameAt(double seconds, std::chrono::milliseconds limit);
  // Hands back a taken frame's buffer (e.g. the one a texture gave up) for the next frame to reuse.
  void Recycle(PixelBuffer buffer);

  // What is held ahead now, the most ever held, and whether decoding waits for playback to catch up.
  size_t framesAhead() const;
  size_t bytesAhead() const;
  size_t peakBytesAhead() const;
  bool waitingForSpace() const;

 private:
  class Sink;
  void Run();
  void Fail(std::string text);
  // Waits for room for a frame of `size` bytes, then gives a buffer for it; none when stopping.
  std::optional<PixelBuffer> NextBuffer(size_t size);
  bool Push(Frame frame);  // false when stopping

  const std::string address_;
  const std::filesystem::path assetsRoot_;
  const size_t aheadBytes_;
  mutable std::mutex mutex_;
  std::condition_variable space_;
  std::condition_variable progress_;  // a frame, the size, the end or an error arrived
  std::deque<Frame> frames_;
  size_t bytesAhead_ = 0;
  size_t peakBytesAhead_ = 0;
  bool waiting_ = false;
  PixelBuffer spare_;
  std::optional<Info> info_;
  std::optional<std::string> error_;
  bool endOfStream_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
