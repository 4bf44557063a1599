#pragma once
// An RGBA image in memory (8 bits per channel, rows top first, as stored in image files), with PNG and JPEG
// decoding and encoding. Bad input ends as an empty result and a log line.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/media/PixelBuffer.h"

namespace engine {

struct Rgba32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend constexpr bool operator==(Rgba32, Rgba32) = default;
};

class Texture {
 public:
  // Larger images are refused before decoding, so a forged header cannot ask for gigabytes: no side
  // above kMaxSide and no more than kMaxPixels in all (64 MiB of RGBA).
  static constexpr int kMaxSide = 8192;
  static constexpr long long kMaxPixels = 16LL * 1024 * 1024;

  Texture() = default;
  // Transparent black.
  Texture(int width, int height);
  // Takes over `pixels` (width * height * 4 bytes); a buffer of another size gives an empty texture and
  // a log line.
  Texture(int width, int height, PixelBuffer pixels);

  // PNG or JPEG only, told by their signatures (other formats the decoder knows are refused). Absent, with
  // a log line, when the bytes are not a complete image of a supported format or exceed the size limits,
  // or when the decoded pixels would pass the bound on decoded pictures held (DecodedPictures.h), in
  // which they count for as long as they live.
  static std::optional<Texture> Decode(std::span<const std::uint8_t> bytes);
  static std::optional<Texture> Decode(std::string_view bytes);
  // The same for the app's own pictures (its assets, the browser's frames), outside that bound.
  static std::optional<Texture> DecodeAppPicture(std::span<const std::uint8_t> bytes);

  // Empty, with a log line, for a texture without pixels.
  std::vector<std::uint8_t> EncodeToPNG() const;
  // quality from 1 (smallest) to 100 (best); values outside are clamped.
  std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // width * height * 4 bytes, row by row. Taking the writable view counts as a change (see version()).
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  std::span<std::uint8_t> pixels() {
    Touch();
    return pixels_;
  }
  // Exchanges the pixels for a buffer of the same size (a video's next frame) without copying; false, and
  // nothing changed, for another size.
  bool SwapPixels(PixelBuffer& pixels);
  Rgba32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba32 color);

  // Changes whenever the pixels may have changed, and is never the same for two different pictures (a
  // texture assigned a new picture takes that picture's number), so a renderer keeps an uploaded copy
  // until it differs.
  std::uint64_t version() const { return version_; }

 private:
  void Touch();
  static std::optional<Texture> DecodeImpl(std::span<const std::uint8_t> bytes, bool counted);

  int width_ = 0;
  int height_ = 0;
  PixelBuffer pixels_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
