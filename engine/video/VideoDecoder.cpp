#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <memory>

#include "engine/core/Modules.h"
#include "engine/media/Resources.h"
#include "engine/video/VideoAddress.h"
#include "engine/video/VideoStream.h"

namespace engine {

VideoDecoder::VideoDecoder(std::string address, Options options)
    : address_(std::move(address)),
      assetsRoot_(options.assetsRoot ? std::move(*options.assetsRoot) : Resources::root()),
      aheadBytes_(options.aheadBytes) {
  thread_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so Push cannot test the old value and then go to sleep after the notify
    // below has passed.
    stop_ = true;
  }
  space_.notify_all();
  thread_.join();
}

std::optional<VideoDecoder::Info> VideoDecoder::info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

std::optional<std::string> VideoDecoder::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

bool VideoDecoder::HasFrame() const {
  std::lock_guard lock(mutex_);
  return !frames_.empty();
}

std::optional<VideoDecoder::Frame> VideoDecoder::TakeFrameAt(double seconds) {
  std::optional<Frame> due;
  std::optional<Frame> skipped;  // freed outside the lock
  {
    std::lock_guard lock(mutex_);
    while (!frames_.empty() && frames_.front().seconds <= seconds) {
      if (due) {
        skipped = std::move(due);
        if (spare_.empty()) spare_ = std::move(skipped->rgba);
      }
      due = std::move(frames_.front());
      frames_.pop_front();
      bytesAhead_ -= due->rgba.size();
      waiting_ = false;
    }
  }
  if (due) space_.notify_all();
  return due;
}

void VideoDecoder::Recycle(PixelBuffer buffer) {
  std::lock_guard lock(mutex_);
  if (spare_.empty()) spare_ = std::move(buffer);  // else freed here, outside the decoder's hot path
}

std::optional<PixelBuffer> VideoDecoder::NextBuffer(size_t size) {
  std::unique_lock lock(mutex_);
  // Large frames are bounded by bytes (an 8192 x 8192 frame is 256 MiB); one is always allowed. Waiting
  // before converting means no converted frame waits in memory besides those ahead.
  const auto room = [&] {
    return stop_ || frames_.empty() || (frames_.size() < kAheadFrames && bytesAhead_ + size <= aheadBytes_);
  };
  // waiting_ is set only by a check made after the last frame was taken, so it means "full".
  while (!room()) {
    waiting_ = true;
    space_.wait(lock);
  }
  waiting_ = false;
  if (stop_) return std::nullopt;
  if (spare_.size() == size) return std::move(spare_);
  lock.unlock();
  return PixelBuffer::Uninitialized(size);
}

bool VideoDecoder::decodedAll() const {
  std::lock_guard lock(mutex_);
  return endOfStream_;
}

size_t VideoDecoder::framesAhead() const {
  std::lock_guard lock(mutex_);
  return frames_.size();
}

size_t VideoDecoder::bytesAhead() const {
  std::lock_guard lock(mutex_);
  return bytesAhead_;
}

size_t VideoDecoder::peakBytesAhead() const {
  std::lock_guard lock(mutex_);
  return peakBytesAhead_;
}

bool VideoDecoder::waitingForSpace() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

bool VideoDecoder::finished() const {
  std::lock_guard lock(mutex_);
  return endOfStream_ && frames_.empty();
}

bool VideoDecoder::Push(Frame frame) {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return false;
    bytesAhead_ += frame.rgba.size();
    peakBytesAhead_ = std::max(peakBytesAhead_, bytesAhead_);
    frames_.push_back(std::move(frame));
  }
  progress_.notify_all();
  return true;
}

bool VideoDecoder::WaitForFrameAt(double seconds, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return progress_.wait_for(lock, limit, [&] {
    if (error_ || endOfStream_) return true;
    if (frames_.empty() || !info_) return false;
    // Every frame ahead in use: the decoder waits for playback, so the due one is among them.
    const bool full = frames_.size() >= kAheadFrames || bytesAhead_ + frames_.back().rgba.size() > aheadBytes_;
    return full || frames_.back().seconds > seconds;
  });
}

// What the module reports, into the decoder's queue.
class VideoDecoder::Sink final : public VideoStreamSink {
 public:
  explicit Sink(VideoDecoder& decoder) : d_(decoder) {}
  bool stopping() override {
    std::lock_guard lock(d_.mutex_);
    return d_.stop_;
  }
  void Opened(int width, int height, double lengthSeconds) override {
    {
      std::lock_guard lock(d_.mutex_);
      d_.info_ = Info{width, height, lengthSeconds};
    }
    d_.progress_.notify_all();
  }
  uint8_t* NextBuffer(size_t size) override {
    pending_ = d_.NextBuffer(size);
    return pending_ ? pending_->data() : nullptr;
  }
  bool Push(double seconds) override {
    if (!pending_) return false;
    Frame out;
    out.seconds = seconds;
    out.rgba = std::move(*pending_);
    pending_.reset();
    return d_.Push(std::move(out));
  }
  void Fail(const char* text) override { d_.Fail(text); }
  void Ended() override {
    {
      std::lock_guard lock(d_.mutex_);
      d_.endOfStream_ = true;
    }
    d_.progress_.notify_all();
  }

 private:
  VideoDecoder& d_;
  std::optional<PixelBuffer> pending_;
};

void VideoDecoder::Fail(std::string text) {
  {
    std::lock_guard lock(mutex_);
    error_ = std::move(text);
  }
  progress_.notify_all();
}

void VideoDecoder::Run() {
  const VideoSource source = ResolveVideoAddress(address_, assetsRoot_);
  if (!source.allowed) return Fail(source.refusal);
  // FFmpeg and its many libraries are mapped with the first clip, not at the program's start.
  std::string error;
  auto decode = reinterpret_cast<DecodeVideoStream>(ModuleSymbol(kVideoModule, kVideoModuleEntry, &error));
  if (!decode) return Fail("no video decoder: " + error);
  Sink sink(*this);
  decode(sink, source.url.c_str(), source.protocols.c_str());
}

}  // namespace engine
