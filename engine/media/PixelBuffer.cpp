/*
 * Owns a block of bytes together with the function that frees it and a flag for whether its size
 * is in the decoded-picture count. Copies allocate their own memory and, if counted, add to the
 * count; moves hand over memory, release function and count together.
 */
#include "engine/media/PixelBuffer.h"

#include "engine/media/DecodedPictures.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace engine {
namespace {
std::uint8_t* Allocate(std::size_t size, bool zeroed) {
  // An empty buffer has no memory, so a null from the allocator below always means failure.
  if (size == 0) return nullptr;
  void* p = zeroed ? std::calloc(size, 1) : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return static_cast<std::uint8_t*>(p);
}
}  // namespace

PixelBuffer PixelBuffer::Zeroed(std::size_t size) { return PixelBuffer(Allocate(size, true), size, &std::free); }

PixelBuffer PixelBuffer::Uninitialized(std::size_t size) {
  return PixelBuffer(Allocate(size, false), size, &std::free);
}

PixelBuffer PixelBuffer::Adopt(std::uint8_t* data, std::size_t size, Release release) {
  return data ? PixelBuffer(data, size, release) : PixelBuffer();
}

PixelBuffer PixelBuffer::AdoptCounted(std::uint8_t* data, std::size_t size, Release release) {
  PixelBuffer b = Adopt(data, size, release);
  b.counted_ = data != nullptr;
  // The caller has already counted `size`; with no buffer to carry the count, it is given back at
  // once.
  if (!data) decoded_pictures::Release(size);
  return b;
}

PixelBuffer::~PixelBuffer() {
  if (data_ && release_) release_(data_);
  if (counted_) decoded_pictures::Release(size_);
}

// The copy comes from malloc, so it is freed with std::free whatever `other` uses. If the
// allocation throws, nothing has been counted.
PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : data_(Allocate(other.size_, false)), size_(other.size_), release_(&std::free), counted_(other.counted_) {
  if (size_) std::memcpy(data_, other.data_, size_);
  if (counted_) decoded_pictures::Add(size_);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
  if (this != &other) {
    // Copying first means a failed allocation leaves this buffer unchanged; after the swap, `copy`
    // frees the old bytes.
    PixelBuffer copy(other);
    swap(copy);
  }
  return *this;
}

// Leaves `other` empty and uncounted, so its destructor neither frees nor uncounts anything.
PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      release_(std::exchange(other.release_, nullptr)), counted_(std::exchange(other.counted_, false)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  // Going through `taken` keeps the contents even when a buffer is moved onto itself.
  PixelBuffer taken(std::move(other));
  swap(taken);
  return *this;
}

void PixelBuffer::swap(PixelBuffer& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(release_, other.release_);
  std::swap(counted_, other.counted_);
}

}  // namespace engine
