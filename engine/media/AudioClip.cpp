/*
 * Decodes MPEG audio into interleaved 16-bit samples with mpg123. FromMpegFile reads a
 * size-limited file and the string_view overload recasts its bytes; both end in the span overload,
 * which does the decoding. There mpg123 pulls input through the MemoryStream callbacks, a scan
 * sizes the buffer, and a loop collects chunks until the stream ends. Failures are logged and give
 * null, but a stream that breaks after some samples still gives a clip of what was decoded.
 */
#include "engine/media/AudioClip.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A read-only seekable stream over memory for mpg123; seeking is what lets mpg123_scan count every frame.
struct MemoryStream {
  // Only a view, so the caller's bytes must stay in place until decoding is done.
  std::span<const std::uint8_t> bytes;
  // Stays within 0 to bytes.size(), as SeekMemory enforces, so the subtraction in ReadMemory
  // cannot wrap.
  std::size_t position = 0;
};

mpg123_ssize_t ReadMemory(void* handle, void* buffer, size_t count) {
  auto* s = static_cast<MemoryStream*>(handle);
  // At the end of the data this is 0, which mpg123 takes as the end of the input.
  const std::size_t n = std::min(count, s->bytes.size() - s->position);
  if (n > 0) std::memcpy(buffer, s->bytes.data() + s->position, n);
  s->position += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(handle);
  off_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<off_t>(s->position); break;
    case SEEK_END: base = static_cast<off_t>(s->bytes.size()); break;
    default: return -1;
  }
  const off_t target = base + offset;
  // The end itself is a valid target, but nothing beyond it. In a 100-byte stream, SEEK_END with
  // -128 gives -28 and is refused, leaving the position as it was.
  if (target < 0 || target > static_cast<off_t>(s->bytes.size())) return -1;
  s->position = static_cast<std::size_t>(target);
  return target;
}

// Frees the decoder on every return path of FromMpeg.
struct HandleDeleter {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

std::string Describe(const std::string& name) { return name.empty() ? std::string("MPEG audio") : name; }

void Fail(const std::string& name, const std::string& why) { Debug::LogError("AudioClip: " + Describe(name) + ": " + why); }

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), frequency_(std::max(frequency, 1)), channels_(std::max(channels, 1)),
      data_(std::move(samples)) {
  // channels_ is at least 1 by now, so the remainder is defined; 7 stereo samples become 6.
  data_.resize(data_.size() - data_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::FromMpeg(std::span<const std::uint8_t> bytes, std::string name,
                                               std::size_t maxPcmBytes) {
  if (bytes.empty()) {
    Fail(name, "no data");
    return nullptr;
  }
  InitOnce();
  int error = MPG123_OK;
  Handle h(mpg123_new(nullptr, &error));
  if (!h) {
    Fail(name, std::string("decoder unavailable (") + mpg123_plain_strerror(error) + ")");
    return nullptr;
  }
  // Gapless drops the encoder's delay and padding when the file records them, so the length matches the
  // audio that was encoded; quiet keeps the library off stderr.
  mpg123_param(h.get(), MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  // Always 16-bit output, whatever rate and channel count the stream has.
  mpg123_format_none(h.get());
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

  // Declared after `h` and so destroyed before it. That works because no cleanup callback is given
  // that would touch the stream on closing.
  MemoryStream stream{bytes, 0};
  if (mpg123_replace_reader_handle(h.get(), ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(h.get(), &stream) != MPG123_OK) {
    Fail(name, std::string("cannot open (") + mpg123_strerror(h.get()) + ")");
    return nullptr;
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  // Asking for the format makes mpg123 find the first frame, so data without any fails here. The
  // rate and channel count found become the format the whole clip must keep.
  if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
    Fail(name, std::string("no MPEG audio frames (") + mpg123_strerror(h.get()) + ")");
    return nullptr;
  }
  // The limit in samples rather than bytes: the default 128 MiB allows 67108864.
  const std::size_t maxSamples = maxPcmBytes / sizeof(std::int16_t);
  const auto tooLong = [&] {
    Fail(name, "decodes to more than " + std::to_string(maxPcmBytes) + " bytes of sound");
    return nullptr;
  };
  // Only a full scan knows the length of a file without a length header; it sizes the buffer in one go and
  // refuses an over-long clip before anything is decoded.
  std::vector<std::int16_t> samples;
  // A failed scan or an unknown length only skips the reserve; the loop below applies the limit
  // again.
  if (mpg123_scan(h.get()) == MPG123_OK) {
    const off_t frames = mpg123_length(h.get());
    if (frames > 0) {
      // mpg123 counts samples per channel, so 10 seconds of 44.1 kHz stereo is 441000 * 2 = 882000
      // samples.
      const auto total = static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(channels);
      if (total > maxSamples) return tooLong();
      samples.reserve(static_cast<std::size_t>(total));
    }
  }

  std::vector<std::int16_t> chunk(16384);
  for (;;) {
    size_t done = 0;
    const int result = mpg123_read(h.get(), chunk.data(), chunk.size() * sizeof(std::int16_t), &done);
    // Samples can arrive together with the end, a format change or an error, so they are stored
    // before `result` is looked at.
    const std::size_t got = done / sizeof(std::int16_t);
    // `samples` never grows past maxSamples, so the subtraction cannot wrap.
    if (got > maxSamples - samples.size()) return tooLong();  // the scan's count can be short of the truth
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    if (result == MPG123_OK) continue;
    if (result == MPG123_DONE) break;
    if (result == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0;
      mpg123_getformat(h.get(), &newRate, &newChannels, &encoding);
      // A notice that repeats the current format changes nothing, so decoding goes on.
      if (newRate == rate && newChannels == channels) continue;
      // One clip has one format; keep the part decoded so far.
      Debug::LogWarning("AudioClip: " + Describe(name) + ": format changes mid-stream; the rest is dropped");
      break;
    }
    // An error is fatal only when nothing was decoded; otherwise the clip keeps what came before
    // it.
    if (samples.empty()) {
      Fail(name, std::string("decoding failed (") + mpg123_strerror(h.get()) + ")");
      return nullptr;
    }
    Debug::LogWarning("AudioClip: " + Describe(name) + ": decoding stopped early (" + mpg123_strerror(h.get()) + ")");
    break;
  }
  // Reached when the stream ends, or changes format, before giving any sample.
  if (samples.empty()) {
    Fail(name, "no audio samples");
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromMpeg(std::string_view bytes, std::string name, std::size_t maxPcmBytes) {
  return FromMpeg(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), std::move(name),
                  maxPcmBytes);
}

std::shared_ptr<AudioClip> AudioClip::FromMpegFile(const std::filesystem::path& file) {
  const FileReadResult read = ReadBoundedFile(file, kMaxFileBytes);
  // Each failure returns, so `read.bytes` is dereferenced only after a successful read.
  switch (read.failure) {
    case FileReadFailure::None: break;
    case FileReadFailure::TooLarge:
      Fail(file.string(), "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
      return nullptr;
    case FileReadFailure::Missing:
    case FileReadFailure::CannotOpen:
      Fail(file.string(), "cannot open the file");
      return nullptr;
    case FileReadFailure::Folder:
    case FileReadFailure::NotRegular:
    case FileReadFailure::ReadFailed:
      Fail(file.string(), "cannot read the file");
      return nullptr;
  }
  // The clip is named by the file's stem, "intro" for "a/intro.mp3", while the read errors above
  // log the whole path.
  return FromMpeg(*read.bytes, file.stem().string());
}

}  // namespace engine
