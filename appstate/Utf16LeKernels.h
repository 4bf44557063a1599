#pragma once
// The vector steps of the UTF-16 kernels (hub/Utf16Le.cpp runs them). Each takes whole vectors of input
// while they are of the kinds it handles (ASCII, and text of one- and two-byte UTF-8 characters), writes
// their output at `out` (advancing it), and returns how much input it took; the scalar step does the rest.
#include <cstddef>

namespace velmora::utf16_kernels {

// Units of UTF-16LE at `units` (count of them) to UTF-8; no surrogate is ever taken.
size_t DecodeBulkPortable(const unsigned char* units, size_t count, char*& out);
// UTF-8 bytes to UTF-16LE; only complete, valid sequences are taken.
size_t EncodeBulkPortable(const char* utf8, size_t size, char*& out);

#if defined(__x86_64__) || defined(__i386__)
#define VELMORA_UTF16_AVX2 1
// The same with AVX2; call only where the processor has it.
size_t DecodeBulkAvx2(const unsigned char* units, size_t count, char*& out);
size_t EncodeBulkAvx2(const char* utf8, size_t size, char*& out);
#endif

}  // namespace velmora::utf16_kernels
