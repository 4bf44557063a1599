// The video module: FFmpeg's demuxing, decoding and conversion to RGBA behind VideoStreamSink.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

#include "engine/video/VideoStream.h"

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

// Runs the whole decode on the calling thread: opens the input, picks a video stream, then turns
// packets into RGBA frames in buffers the sink lends. It ends with Fail, with Ended, or silently
// once the sink asks to stop.
void Decode(VideoStreamSink& sink, const char* url, const char* protocols) {
  auto fail = [&](const std::string& text) { sink.Fail(text.c_str()); };

  AVFormatContext* rawFormat = avformat_alloc_context();
  if (!rawFormat) return fail("out of memory");
  // FFmpeg polls this during blocking I/O and aborts on non-zero, which lets ~VideoDecoder join a
  // thread stuck on the network. It must be in place before the open, hence the context allocated
  // by hand.
  rawFormat->interrupt_callback.callback = [](void* self) -> int {
    return static_cast<VideoStreamSink*>(self)->stopping() ? 1 : 0;
  };
  rawFormat->interrupt_callback.opaque = &sink;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "rw_timeout", kReadTimeoutMicroseconds, 0);
  // Also binds what the demuxer opens itself (playlists, segments, references).
  av_dict_set(&options, "protocol_whitelist", protocols, 0);
  int rc = avformat_open_input(&rawFormat, url, nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) return fail("cannot open: " + AvError(rc));  // avformat_open_input freed the context
  // Ownership begins only after a successful open; a unique_ptr made earlier would free the
  // context a second time on failure.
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
  // Every output frame keeps this size, even if the stream changes size midway. The limit holds a
  // frame to 8192 * 8192 * 4 = 268435456 bytes.
  const int w = decoder->width, h = decoder->height;
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return fail("unsupported frame size");

  // Streams such as WebM carry no stream duration; the container's is the one to trust then.
  double length = 0;
  // Stream durations count time_base ticks: 450000 ticks of 1/90000 s give 5 s. The container's
  // counts AV_TIME_BASE units, and 0 is reported when neither is known.
  if (video->duration > 0) length = static_cast<double>(video->duration) * av_q2d(video->time_base);
  else if (format->duration > 0) length = static_cast<double>(format->duration) / AV_TIME_BASE;
  sink.Opened(w, h, length);

  std::unique_ptr<SwsContext, ScaleCloser> scaler;
  std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
  const double timeBase = av_q2d(video->time_base);
  double nextGuess = 0;
  const AVRational rate = av_guess_frame_rate(format.get(), video, nullptr);
  // Spacing assumed for frames without a timestamp; an unknown rate counts as 25 per second, 0.04
  // s each.
  const double frameSeconds = rate.num > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;

  auto emit = [&]() -> bool {  // drains the decoder; false to stop
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      // sws_getCachedContext reuses the context while the input format and size stay the same and
      // otherwise frees it, so the unique_ptr must release it first.
      scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                        static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr));
      if (!scaler) {
        fail("cannot convert frames");
        return false;
      }
      uint8_t* buffer = sink.NextBuffer(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
      if (!buffer) return false;
      uint8_t* dst[4] = {buffer, nullptr, nullptr, nullptr};
      int dstStride[4] = {w * 4, 0, 0, 0};
      sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
      const int64_t pts = frame->best_effort_timestamp;
      // Times count from the stream's start: with start_time 9000, pts 12000 and a 1/90000 time
      // base, the frame shows at 3000 / 90000 = 0.033 s.
      const double seconds =
          pts != AV_NOPTS_VALUE ? static_cast<double>(pts - (video->start_time != AV_NOPTS_VALUE ? video->start_time : 0)) * timeBase
                                : nextGuess;
      nextGuess = seconds + frameSeconds;
      av_frame_unref(frame.get());
      if (!sink.Push(seconds)) return false;
    }
    return true;
  };

  while (true) {
    rc = av_read_frame(format.get(), packet.get());
    if (rc < 0) break;  // end of file, or a read error: what was decoded still plays
    // Draining after each accepted packet leaves the decoder ready for the next one; a packet it
    // rejects is dropped and decoding goes on.
    if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0) {
      av_packet_unref(packet.get());
      if (!emit()) return;
    } else {
      av_packet_unref(packet.get());
    }
    if (sink.stopping()) return;
  }
  // An interrupted read also ends the loop; stopping must not be reported as the end of the video.
  if (rc != AVERROR_EOF && sink.stopping()) return;
  avcodec_send_packet(decoder.get(), nullptr);  // drain what the decoder still holds
  if (!emit()) return;
  sink.Ended();
}

}  // namespace
}  // namespace engine

// C linkage keeps the name unmangled, so it can be found by a symbol lookup after the module is
// loaded.
extern "C" __attribute__((visibility("default"))) void storybook_decode_video_stream(engine::VideoStreamSink& sink,
                                                                                      const char* url,
                                                                                      const char* protocols) {
  engine::Decode(sink, url, protocols);
}
