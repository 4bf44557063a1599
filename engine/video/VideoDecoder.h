#pragma once
// Decodes a video (a file path or a network address) on its own thread into RGBA frames, a few ahead of
// playback. The main thread polls it; nothing here calls back.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
    std::vector<uint8_t> rgba;
  };

  explicit VideoDecoder(std::string address);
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

 private:
  void Run();
  bool Push(Frame frame);  // false when stopping

  static constexpr size_t kAhead = 4;
  const std::string address_;
  mutable std::mutex mutex_;
  std::condition_variable space_;
  std::deque<Frame> frames_;
  std::optional<Info> info_;
  std::optional<std::string> error_;
  bool endOfStream_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
