/*
 * Converts between encoded image bytes and a flat RGBA buffer through the stb libraries. Decoding
 * reads the header first, checks the size and only then decodes the pixels; encoding collects
 * stb's output through a callback into a vector. The encoders and pixel accessors rely on the
 * buffer holding exactly width * height * 4 bytes, which the sizing constructor and Decode set up
 * together with the sides.
 */
#include "engine/media/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 4;

// Widens before multiplying: 30000 x 30000 x 4 is 3,600,000,000, too much for an int.
std::size_t ByteCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels;
}

// stb may deliver a file in several pieces, in order, so each call appends; context is the
// encoder's output vector.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), begin, begin + size);
}

// The reason can be null, and building a std::string from null is undefined.
std::string FailureReason() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "unknown reason";
}

struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

}  // namespace

// Negative sides become 0. The buffer is sized from the clamped members, which works because both
// are declared before pixels_.
Texture::Texture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(ByteCount(width_, height_), 0) {}

std::optional<Texture> Texture::Decode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    Debug::LogError("Texture: cannot decode an empty buffer");
    return std::nullopt;
  }
  // stb takes the length as an int, so a larger size would be mangled by the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    Debug::LogError("Texture: image data too large");
    return std::nullopt;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    Debug::LogError("Texture: not a PNG or JPEG image (" + FailureReason() + ")");
    return std::nullopt;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Debug::LogError("Texture: image size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is out of range");
    return std::nullopt;
  }
  // The last argument forces four channels, so a picture without alpha comes out opaque; channels
  // receives the file's own count and is not used.
  std::unique_ptr<stbi_uc, StbFree> data(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, kChannels));
  if (!data) {
    Debug::LogError("Texture: decoding failed (" + FailureReason() + ")");
    return std::nullopt;
  }
  Texture texture;
  texture.width_ = width;
  texture.height_ = height;
  texture.pixels_.assign(data.get(), data.get() + ByteCount(width, height));
  return texture;
}

std::optional<Texture> Texture::Decode(std::string_view bytes) {
  return Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> Texture::EncodeToPNG() const {
  std::vector<std::uint8_t> out;
  if (empty()) {
    Debug::LogError("Texture: cannot encode an empty texture as PNG");
    return out;
  }
  // The last argument is the row stride in bytes: 100 pixels give 400, as rows have no padding.
  if (!stbi_write_png_to_func(AppendBytes, &out, width_, height_, kChannels, pixels_.data(), width_ * kChannels)) {
    Debug::LogError("Texture: PNG encoding failed");
    // Drops pieces written before the failure, so callers can take an empty result as the sign of
    // it.
    out.clear();
  }
  return out;
}

std::vector<std::uint8_t> Texture::EncodeToJPG(int quality) const {
  std::vector<std::uint8_t> out;
  if (empty()) {
    Debug::LogError("Texture: cannot encode an empty texture as JPEG");
    return out;
  }
  // JPEG has no alpha; stb drops it.
  if (!stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, kChannels, pixels_.data(),
                              std::clamp(quality, 1, 100))) {
    Debug::LogError("Texture: JPEG encoding failed");
    out.clear();
  }
  return out;
}

// Outside the picture the result is transparent black. At width 10, pixel (3, 2) starts at byte (2
// * 10 + 3) * 4 = 92.
Rgba32 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                    static_cast<std::size_t>(x)) * kChannels];
  return {p[0], p[1], p[2], p[3]};
}

// Writes outside the picture are ignored, so on an empty texture this does nothing.
void Texture::SetPixel(int x, int y, Rgba32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                              static_cast<std::size_t>(x)) * kChannels];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

}  // namespace engine
