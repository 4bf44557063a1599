#pragma once
// Between VideoDecoder and the decoding module (FFmpeg, loaded on the first clip): the module opens a source,
// decodes it and hands every frame to the sink, on the decoder's thread. The sink is all the module sees of the
// engine, so the module needs nothing of it.
#include <cstddef>
#include <cstdint>

namespace engine {

class VideoStreamSink {
 public:
  // True once the decoder is going away; asked often, also from inside a blocked read.
  virtual bool stopping() = 0;
  // The stream's size, and its length in seconds (0 when the container does not say).
  virtual void Opened(int width, int height, double lengthSeconds) = 0;
  // Room for the next frame, `size` bytes, to fill and then Push; null when stopping.
  virtual uint8_t* NextBuffer(size_t size) = 0;
  // Hands over the buffer last given by NextBuffer, due at `seconds`; false to stop.
  virtual bool Push(double seconds) = 0;
  virtual void Fail(const char* text) = 0;
  // Every frame has been pushed.
  virtual void Ended() = 0;

 protected:
  ~VideoStreamSink() = default;
};

// The module's entry point (kVideoModuleEntry): decodes `url` (`protocols`: FFmpeg's protocol whitelist) into
// the sink until the end, an error or the sink's stop.
using DecodeVideoStream = void (*)(VideoStreamSink& sink, const char* url, const char* protocols);
inline constexpr const char* kVideoModule = "libstorybook-video.so";
inline constexpr const char* kVideoModuleEntry = "storybook_decode_video_stream";

}  // namespace engine
