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

  // MPEG audio (layers 1 to 3) from memory, e.g. an HTTP body. Null, with a log line, when the bytes hold no
  // decodable audio.
  static std::shared_ptr<AudioClip> FromMpeg(std::span<const std::uint8_t> bytes, std::string name = {});
  static std::shared_ptr<AudioClip> FromMpeg(std::string_view bytes, std::string name = {});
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
