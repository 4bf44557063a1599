#pragma once
// An RGBA image in memory (8 bits per channel, rows top first, as stored in image files), with PNG and JPEG
// decoding and encoding. Bad input ends as an empty result and a log line.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

struct Rgba32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend constexpr bool operator==(Rgba32, Rgba32) = default;
};

class Texture {
 public:
  // Larger images are refused before decoding, so a forged header cannot ask for gigabytes.
  static constexpr int kMaxSide = 8192;

  Texture() = default;
  // Transparent black.
  Texture(int width, int height);

  // PNG or JPEG (the format is read from the bytes). Absent, with a log line, when the bytes are not a
  // complete image of a supported format.
  static std::optional<Texture> Decode(std::span<const std::uint8_t> bytes);
  static std::optional<Texture> Decode(std::string_view bytes);

  // Empty, with a log line, for a texture without pixels.
  std::vector<std::uint8_t> EncodeToPNG() const;
  // quality from 1 (smallest) to 100 (best); values outside are clamped.
  std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // width * height * 4 bytes, row by row.
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  std::span<std::uint8_t> pixels() { return pixels_; }
  Rgba32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba32 color);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
