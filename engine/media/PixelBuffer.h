#pragma once
// The memory of a texture's pixels. It can take over a buffer another library allocated (a decoder's
// output), so a decoded picture or video frame becomes a texture without a copy.
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

class PixelBuffer {
 public:
  using Release = void (*)(void*);

  PixelBuffer() = default;
  // `size` zero bytes.
  static PixelBuffer Zeroed(std::size_t size);
  // `size` bytes with whatever they hold, for a writer that fills each one.
  static PixelBuffer Uninitialized(std::size_t size);
  // Takes over `size` bytes at `data`, which `release` frees.
  static PixelBuffer Adopt(std::uint8_t* data, std::size_t size, Release release);
  // The same for a decoded picture whose `size` is counted in the decoded-picture bound
  // (DecodedPictures.h): the count goes with the buffer, and copies count too.
  static PixelBuffer AdoptCounted(std::uint8_t* data, std::size_t size, Release release);

  ~PixelBuffer();
  PixelBuffer(const PixelBuffer& other);  // a copy of the bytes
  PixelBuffer& operator=(const PixelBuffer& other);
  PixelBuffer(PixelBuffer&& other) noexcept;
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;
  void swap(PixelBuffer& other) noexcept;

  std::uint8_t* data() { return data_; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool counted() const { return counted_; }
  operator std::span<std::uint8_t>() { return {data_, size_}; }
  operator std::span<const std::uint8_t>() const { return {data_, size_}; }

 private:
  PixelBuffer(std::uint8_t* data, std::size_t size, Release release) : data_(data), size_(size), release_(release) {}

  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  Release release_ = nullptr;
  bool counted_ = false;
};

}  // namespace engine
