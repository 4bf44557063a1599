// The AVX2 steps of the UTF-16 kernels. Only these functions carry the AVX2 target (the file is built with
// the project's baseline flags), so nothing shared with the rest of the program holds AVX2 instructions;
// they are called only where the processor has AVX2.
#include "appstate/Utf16LeKernels.h"

#if defined(VELMORA_UTF16_AVX2)
#include <immintrin.h>

#include <array>
#include <cstdint>

namespace velmora::utf16_kernels {
namespace {

// Shuffles that squeeze eight 16-bit lanes into their bytes: for each mask of which lanes keep only their
// low byte (one-byte UTF-8), the low and, for the others, the high byte of each lane in turn.
struct SqueezeTable {
  alignas(16) std::array<std::array<uint8_t, 16>, 256> shuffle{};
  std::array<uint8_t, 256> length{};
};
constexpr SqueezeTable MakeByteSqueeze() {
  SqueezeTable t;
  for (int m = 0; m < 256; ++m) {
    int n = 0;
    for (int k = 0; k < 8; ++k) {
      t.shuffle[m][n++] = static_cast<uint8_t>(2 * k);
      if (!(m & (1 << k))) t.shuffle[m][n++] = static_cast<uint8_t>(2 * k + 1);
    }
    t.length[m] = static_cast<uint8_t>(n);
    for (int k = n; k < 16; ++k) t.shuffle[m][k] = 0x80;
  }
  return t;
}
// For each mask of which of eight 16-bit lanes to keep: those lanes in turn.
constexpr SqueezeTable MakeLaneSqueeze() {
  SqueezeTable t;
  for (int m = 0; m < 256; ++m) {
    int n = 0;
    for (int k = 0; k < 8; ++k)
      if (m & (1 << k)) {
        t.shuffle[m][n++] = static_cast<uint8_t>(2 * k);
        t.shuffle[m][n++] = static_cast<uint8_t>(2 * k + 1);
      }
    t.length[m] = static_cast<uint8_t>(n);
    for (int k = n; k < 16; ++k) t.shuffle[m][k] = 0x80;
  }
  return t;
}
constexpr SqueezeTable kByteSqueeze = MakeByteSqueeze();
constexpr SqueezeTable kLaneSqueeze = MakeLaneSqueeze();

__attribute__((target("avx2"))) inline __m256i TwoShuffles(const SqueezeTable& t, unsigned low, unsigned high) {
  const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(t.shuffle[low].data()));
  const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(t.shuffle[high].data()));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
}

}  // namespace

__attribute__((target("avx2"))) size_t DecodeBulkAvx2(const unsigned char* p, size_t units, char*& o) {
  size_t i = 0;
  const __m256i zero = _mm256_setzero_si256();
  while (units - i >= 16) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2 * i));
    const __m256i ascii = _mm256_cmpeq_epi16(_mm256_and_si256(v, _mm256_set1_epi16(int16_t(0xFF80))), zero);
    if (_mm256_movemask_epi8(ascii) == -1) {
      // Packing works within each half: the two halves' low quarters hold the sixteen bytes.
      const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), 0x08);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(packed));
      o += 16;
      i += 16;
      continue;
    }
    const __m256i small = _mm256_cmpeq_epi16(_mm256_and_si256(v, _mm256_set1_epi16(int16_t(0xF800))), zero);
    if (_mm256_movemask_epi8(small) != -1) break;  // a three-byte unit or a surrogate
    // Each unit below 0x800 as its two UTF-8 bytes (lead low, continuation high), ASCII units as they are.
    const __m256i lead = _mm256_srli_epi16(v, 6);
    const __m256i cont = _mm256_slli_epi16(_mm256_and_si256(v, _mm256_set1_epi16(0x3F)), 8);
    const __m256i two = _mm256_or_si256(_mm256_or_si256(lead, cont), _mm256_set1_epi16(int16_t(0x80C0)));
    const __m256i words = _mm256_blendv_epi8(two, v, ascii);
    // One bit a unit: the packed ASCII lanes give units 0-7 in bits 0-7 and units 8-15 in bits 16-23.
    const auto bits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_packs_epi16(ascii, ascii)));
    const unsigned m0 = bits & 0xFF, m1 = (bits >> 16) & 0xFF;
    const __m256i squeezed = _mm256_shuffle_epi8(words, TwoShuffles(kByteSqueeze, m0, m1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(squeezed));
    o += kByteSqueeze.length[m0];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_extracti128_si256(squeezed, 1));
    o += kByteSqueeze.length[m1];
    i += 16;
  }
  return i;
}

__attribute__((target("avx2"))) size_t EncodeBulkAvx2(const char* s, size_t size, char*& o) {
  size_t i = 0;
  while (size - i >= 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    if (_mm256_movemask_epi8(v) == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32), _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
      o += 64;
      i += 32;
      continue;
    }
    // Sixteen bytes of ASCII and two-byte sequences (every lead C2-DF followed by its continuation); a lead
    // in the last byte waits for the next round.
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const auto nonAscii = static_cast<unsigned>(_mm_movemask_epi8(b));
    const auto leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
        _mm_and_si128(b, _mm_set1_epi8(int8_t(0xE0))), _mm_set1_epi8(int8_t(0xC0)))));
    const auto overlong = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
        _mm_and_si128(b, _mm_set1_epi8(int8_t(0xFE))), _mm_set1_epi8(int8_t(0xC0)))));
    const auto conts = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
        _mm_and_si128(b, _mm_set1_epi8(int8_t(0xC0))), _mm_set1_epi8(int8_t(0x80)))));
    const unsigned take = (leads & 0x8000) ? 0x7FFF : 0xFFFF;
    const unsigned l = leads & take, c = conts & take;
    if (overlong & take) break;
    // Every byte taken is ASCII, a lead or a continuation; every lead taken is followed by a continuation
    // (the byte after the last one taken included), every continuation taken follows a lead.
    if ((nonAscii & take) != (l | c) || ((l << 1) & ~conts & 0xFFFF) != 0 || (c & ~(l << 1)) != 0) break;
    const __m256i w = _mm256_cvtepu8_epi16(b);
    const __m256i next = _mm256_cvtepu8_epi16(_mm_srli_si128(b, 1));
    const __m256i two = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(w, _mm256_set1_epi16(0x1F)), 6),
                                        _mm256_and_si256(next, _mm256_set1_epi16(0x3F)));
    const __m256i isLead = _mm256_cmpeq_epi16(_mm256_and_si256(w, _mm256_set1_epi16(0xE0)), _mm256_set1_epi16(0xC0));
    const __m256i units = _mm256_blendv_epi8(w, two, isLead);
    const unsigned keep = ~c & take;
    const unsigned k0 = keep & 0xFF, k1 = (keep >> 8) & 0xFF;
    const __m256i squeezed = _mm256_shuffle_epi8(units, TwoShuffles(kLaneSqueeze, k0, k1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(squeezed));
    o += kLaneSqueeze.length[k0];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_extracti128_si256(squeezed, 1));
    o += kLaneSqueeze.length[k1];
    i += (take == 0xFFFF) ? 16 : 15;
  }
  return i;
}

}  // namespace velmora::utf16_kernels
#endif
