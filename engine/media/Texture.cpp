#include "engine/media/Texture.h"

#include "engine/media/DecodedPictures.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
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

std::atomic<std::uint64_t> g_nextVersion{1};

// The reason can be null, and building a std::string from null is undefined.
std::string FailureReason() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "unknown reason";
}

bool HasPictureSignature(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  const auto startsWith = [&](std::span<const std::uint8_t> sig) {
    return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
  };
  return startsWith(kPng) || startsWith(kJpeg);
}

bool IsPng(std::span<const std::uint8_t> b) { return b.size() >= 8 && b[0] == 0x89 && b[1] == 'P'; }

// The decoder grows its buffer to the length a PNG chunk states before it reads the chunk: a 100-byte file
// whose chunk claimed 1.3 GB made it ask for 2 GB. So every chunk up to IEND must lie within the bytes.
bool PngChunksFit(std::span<const std::uint8_t> b, std::string& why) {
  std::size_t at = 8;
  while (b.size() - at >= 12) {
    const std::uint32_t length = (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
                                 (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
    const std::string type(reinterpret_cast<const char*>(b.data() + at + 4), 4);
    if (length > b.size() - at - 12) {
      why = "its chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) + " bytes, more than remain";
      return false;
    }
    at += 12 + length;
    if (type == "IEND") return true;
  }
  why = "it ends before its last chunk (IEND)";
  return false;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// The decoder inflates a PNG's image data into a buffer it grows without bound: 300 KB of zeros made it ask
// for more than 300 MB for a 1 x 1 picture. So the data is inflated once into a small sink first, counting,
// and a picture whose data inflates to more than twice what its size and pixel format need is refused.
// Chunks are known to fit (PngChunksFit).
bool PngDataSizeFits(std::span<const std::uint8_t> b, std::string& why) {
  // IHDR: width, height, bit depth, colour type at bytes 16 to 25.
  const std::uint64_t width = BigEndian32(b.data() + 16), height = BigEndian32(b.data() + 20);
  const std::uint64_t depth = b[24];
  const std::uint64_t channels = b[25] == 2 ? 3 : b[25] == 4 ? 2 : b[25] == 6 ? 4 : 1;
  const std::uint64_t rowBytes = (width * channels * depth + 7) / 8;
  const std::uint64_t limit = 2 * height * (1 + rowBytes) + 1024;  // interlacing adds less than the factor 2

  z_stream z{};
  if (inflateInit(&z) != Z_OK) return true;  // the decoder's own check then decides
  std::uint8_t sink[16384];
  std::uint64_t total = 0;
  bool ended = false;
  for (std::size_t at = 8; !ended && b.size() - at >= 12;) {
    const std::uint32_t length = BigEndian32(b.data() + at);
    const std::uint8_t* type = b.data() + at + 4;
    if (std::equal(type, type + 4, "IEND")) break;
    if (std::equal(type, type + 4, "IDAT")) {
      z.next_in = const_cast<Bytef*>(b.data() + at + 8);
      z.avail_in = length;
      while (z.avail_in > 0 && total <= limit) {
        z.next_out = sink;
        z.avail_out = sizeof sink;
        const int r = inflate(&z, Z_NO_FLUSH);
        total += sizeof sink - z.avail_out;
        if (r == Z_STREAM_END) ended = true;
        if (r != Z_OK) break;  // the end, or damaged data the decoder reports itself
      }
    }
    if (total > limit) break;
    at += 12 + length;
  }
  inflateEnd(&z);
  if (total <= limit) return true;
  why = "its image data inflates to more than " + std::to_string(limit) + " bytes, twice what " +
        std::to_string(width) + "x" + std::to_string(height) + " pixels need";
  return false;
}

}  // namespace

void Texture::Touch() { version_ = g_nextVersion.fetch_add(1, std::memory_order_relaxed); }

Texture::Texture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(PixelBuffer::Zeroed(ByteCount(width_, height_))) {
  Touch();
}

Texture::Texture(int width, int height, PixelBuffer pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != ByteCount(width, height)) {
    Debug::LogError("Texture: " + std::to_string(pixels.size()) + " bytes are not the pixels of " +
                    std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  Touch();
}

bool Texture::SwapPixels(PixelBuffer& pixels) {
  if (pixels.size() != pixels_.size()) return false;
  pixels_.swap(pixels);
  Touch();
  return true;
}

std::optional<Texture> Texture::DecodeImpl(std::span<const std::uint8_t> bytes, bool counted) {
  if (bytes.empty()) {
    Debug::LogError("Texture: cannot decode an empty buffer");
    return std::nullopt;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    Debug::LogError("Texture: image data too large");
    return std::nullopt;
  }
  // The decoder also reads BMP, GIF, PSD, PNM, HDR, TGA...: a few bytes of those can ask for a huge image.
  if (!HasPictureSignature(bytes)) {
    Debug::LogError("Texture: not a PNG or JPEG image (no PNG or JPEG signature)");
    return std::nullopt;
  }
  if (std::string why; IsPng(bytes) && !PngChunksFit(bytes, why)) {
    Debug::LogError("Texture: damaged PNG: " + why);
    return std::nullopt;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    Debug::LogError("Texture: not a PNG or JPEG image (" + FailureReason() + ")");
    return std::nullopt;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      static_cast<long long>(width) * height > kMaxPixels) {
    Debug::LogError("Texture: image size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is out of range");
    return std::nullopt;
  }
  // stbi_info has read IHDR, so its fields are there.
  if (std::string why; IsPng(bytes) && !PngDataSizeFits(bytes, why)) {
    Debug::LogError("Texture: damaged PNG: " + why);
    return std::nullopt;
  }
  const std::size_t size = ByteCount(width, height);
  if (counted && !decoded_pictures::TryReserve(size)) {
    Debug::LogWarning("Texture: a " + std::to_string(width) + "x" + std::to_string(height) +
                      " picture is refused: decoded pictures would pass their bound of " +
                      std::to_string(decoded_pictures::MaxBytes()) + " bytes (" +
                      std::to_string(decoded_pictures::HeldBytes()) + " held)");
    return std::nullopt;
  }
  stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, kChannels);
  if (!data) {
    if (counted) decoded_pictures::Release(size);
    Debug::LogError("Texture: decoding failed (" + FailureReason() + ")");
    return std::nullopt;
  }
  // The texture takes the decoder's buffer as it is.
  return Texture(width, height,
                 counted ? PixelBuffer::AdoptCounted(data, size, &stbi_image_free)
                         : PixelBuffer::Adopt(data, size, &stbi_image_free));
}

std::optional<Texture> Texture::Decode(std::span<const std::uint8_t> bytes) { return DecodeImpl(bytes, true); }

std::optional<Texture> Texture::Decode(std::string_view bytes) {
  return Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<Texture> Texture::DecodeAppPicture(std::span<const std::uint8_t> bytes) {
  return DecodeImpl(bytes, false);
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

Rgba32 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint8_t* p = &pixels_.data()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                    static_cast<std::size_t>(x)) * kChannels];
  return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, Rgba32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_.data()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                              static_cast<std::size_t>(x)) * kChannels];
  Touch();
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

}  // namespace engine
