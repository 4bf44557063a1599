#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

#include "engine/media/Resources.h"
#include "engine/video/VideoAddress.h"

namespace engine {
namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleCloser {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// Network reads give up after this long without data.
constexpr const char* kReadTimeoutMicroseconds = "10000000";

}  // namespace

VideoDecoder::VideoDecoder(std::string address, Options options)
    : address_(std::move(address)),
      assetsRoot_(options.assetsRoot ? std::move(*options.assetsRoot) : Resources::root()),
      aheadBytes_(options.aheadBytes) {
  thread_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(mutex_);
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

void VideoDecoder::Run() {
  auto fail = [&](std::string text) {
    {
      std::lock_guard lock(mutex_);
      error_ = std::move(text);
    }
    progress_.notify_all();
  };

  const VideoSource source = ResolveVideoAddress(address_, assetsRoot_);
  if (!source.allowed) return fail(source.refusal);

  AVFormatContext* rawFormat = avformat_alloc_context();
  if (!rawFormat) return fail("out of memory");
  rawFormat->interrupt_callback.callback = [](void* self) -> int {
    auto* d = static_cast<VideoDecoder*>(self);
    std::lock_guard lock(d->mutex_);
    return d->stop_ ? 1 : 0;
  };
  rawFormat->interrupt_callback.opaque = this;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "rw_timeout", kReadTimeoutMicroseconds, 0);
  // Also binds what the demuxer opens itself (playlists, segments, references).
  av_dict_set(&options, "protocol_whitelist", source.protocols.c_str(), 0);
  int rc = avformat_open_input(&rawFormat, source.url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) return fail("cannot open: " + AvError(rc));  // avformat_open_input freed the context
  std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);

  if ((rc = avformat_find_stream_info(format.get(), nullptr)) < 0) return fail("cannot read: " + AvError(rc));
  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) return fail("no video stream");
  AVStream* video = format->streams[stream];

  std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), video->codecpar) < 0)
    return fail("cannot set up the decoder");
  if ((rc = avcodec_open2(decoder.get(), codec, nullptr)) < 0) return fail("cannot open the decoder: " + AvError(rc));
  const int w = decoder->width, h = decoder->height;
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return fail("unsupported frame size");

  {
    std::lock_guard lock(mutex_);
    // Streams such as WebM carry no stream duration; the container's is the one to trust then.
    double length = 0;
    if (video->duration > 0) length = static_cast<double>(video->duration) * av_q2d(video->time_base);
    else if (format->duration > 0) length = static_cast<double>(format->duration) / AV_TIME_BASE;
    info_ = Info{w, h, length};
  }
  progress_.notify_all();

  std::unique_ptr<SwsContext, ScaleCloser> scaler;
  std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
  const double timeBase = av_q2d(video->time_base);
  double nextGuess = 0;
  const AVRational rate = av_guess_frame_rate(format.get(), video, nullptr);
  const double frameSeconds = rate.num > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;

  auto emit = [&]() -> bool {  // drains the decoder; false to stop
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                        static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr));
      if (!scaler) {
        fail("cannot convert frames");
        return false;
      }
      auto buffer = NextBuffer(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
      if (!buffer) return false;
      Frame out;
      out.rgba = std::move(*buffer);
      uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
      int dstStride[4] = {w * 4, 0, 0, 0};
      sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
      const int64_t pts = frame->best_effort_timestamp;
      out.seconds = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - (video->start_time != AV_NOPTS_VALUE ? video->start_time : 0)) * timeBase
                                          : nextGuess;
      nextGuess = out.seconds + frameSeconds;
      av_frame_unref(frame.get());
      if (!Push(std::move(out))) return false;
    }
    return true;
  };

  while (true) {
    rc = av_read_frame(format.get(), packet.get());
    if (rc < 0) break;  // end of file, or a read error: what was decoded still plays
    if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0) {
      av_packet_unref(packet.get());
      if (!emit()) return;
    } else {
      av_packet_unref(packet.get());
    }
    std::lock_guard lock(mutex_);
    if (stop_) return;
  }
  if (rc != AVERROR_EOF) {
    std::lock_guard lock(mutex_);
    if (stop_) return;
  }
  avcodec_send_packet(decoder.get(), nullptr);  // drain what the decoder still holds
  if (!emit()) return;
  {
    std::lock_guard lock(mutex_);
    endOfStream_ = true;
  }
  progress_.notify_all();
}

}  // namespace engine
