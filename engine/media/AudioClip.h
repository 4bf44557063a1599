#pragma once
// Decoded sound: interleaved 16-bit PCM with its rate and channel count. The length comes from the decoded
// sample count, so it is exact, not an estimate from the file size or bit rate.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // `samples` interleaved, channels >= 1, frequency > 0; a trailing partial frame is dropped.
  AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

  // Decoded PCM a clip may hold: about 11 minutes of 48 kHz stereo. A few kilobytes of low-bit-rate MPEG can
  // stand for hours of sound, so the decoded size is bounded, not only the input.
  static constexpr std::size_t kDefaultMaxPcmBytes = std::size_t{128} << 20;
  // An MPEG file read by FromMpegFile: far above any narration or song, far below what would hurt.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{32} << 20;

  // MPEG audio (layers 1 to 3) from memory, e.g. an HTTP body. Null, with a log line, when the bytes hold no
  // decodable audio or would decode to more than `maxPcmBytes` (never a clip cut short at the limit).
  static std::shared_ptr<AudioClip> FromMpeg(std::span<const std::uint8_t> bytes, std::string name = {},
                                             std::size_t maxPcmBytes = kDefaultMaxPcmBytes);
  static std::shared_ptr<AudioClip> FromMpeg(std::string_view bytes, std::string name = {},
                                             std::size_t maxPcmBytes = kDefaultMaxPcmBytes);
  static std::shared_ptr<AudioClip> FromMpegFile(const std::filesystem::path& file);

  const std::string& name() const { return name_; }
  // Samples per second per channel.
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames (one sample per channel each).
  std::int64_t sampleFrames() const { return static_cast<std::int64_t>(data_.size()) / channels_; }
  // Seconds.
  double length() const { return static_cast<double>(sampleFrames()) / frequency_; }
  // Interleaved: frame 0 channel 0, frame 0 channel 1, ...
  std::span<const std::int16_t> data() const { return data_; }

 private:
  std::string name_;
  int frequency_;
  int channels_;
  std::vector<std::int16_t> data_;
};

}  // namespace engine
