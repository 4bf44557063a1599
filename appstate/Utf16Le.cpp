/*
 * Converts UTF-16LE bytes to UTF-8 and back: decoding is strict and fails on an unpaired
 * surrogate, while encoding replaces malformed UTF-8 with U+FFFD. Each direction alternates a bulk
 * kernel, which takes the runs it can handle, with a short scalar loop that gets past whatever
 * stopped it. The piece functions write through raw pointers, so callers enlarge the output first
 * and trim it to the written count afterwards. They also report the input consumed, which lets the
 * whole-text forms and Utf16LeDecoder::Feed carry a character split between pieces into the next
 * one.
 */
#include "appstate/Utf16Le.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "appstate/Utf16LeKernels.h"

namespace velmora {
namespace {

// Built from single bytes, so it needs no alignment and gives the same unit on a host of either
// byte order.
inline uint32_t Unit(const unsigned char* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }

inline void PutUnit(char*& o, uint32_t u) {
  o[0] = static_cast<char>(u & 0xFF);
  o[1] = static_cast<char>(u >> 8);
  o += 2;
}

// Code points from 0x10000 up become a surrogate pair: U+1F600 leaves 0xF600 after the
// subtraction, whose top ten bits give 0xD83D and low ten bits 0xDE00. The caller passes a valid
// code point, since nothing is checked here.
void PutUtf16(char*& o, uint32_t cp) {
  if (cp < 0x10000) {
    PutUnit(o, cp);
  } else {
    cp -= 0x10000;
    PutUnit(o, 0xD800 + (cp >> 10));
    PutUnit(o, 0xDC00 + (cp & 0x3FF));
  }
}

// One UTF-8 sequence at s[i]; advances i. Overlong forms, surrogates and out-of-range values are invalid.
uint32_t NextCodePoint(const char* s, size_t size, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // Gives the six payload bits of the byte k places on, or -1 when it is past the end or not a
  // continuation byte.
  auto cont = [&](size_t k) -> int {
    if (i + k >= size) return -1;
    const auto b = static_cast<unsigned char>(s[i + k]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  uint32_t cp = 0, min = 0;
  // min is the smallest code point that needs this length; comparing with it after decoding
  // exposes overlong forms.
  if ((b0 & 0xE0) == 0xC0) len = 2, cp = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0) len = 3, cp = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0) len = 4, cp = b0 & 0x07, min = 0x10000;
  // A stray continuation byte or a lead byte of 0xF8 and up is replaced alone, so reading resumes
  // at the very next byte.
  if (len == 0) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const int c = cont(static_cast<size_t>(k));
    if (c < 0) {
      // Skips only the bytes that matched, not the one that broke the sequence. E2 82 41 gives one
      // U+FFFD and then the letter A.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | static_cast<uint32_t>(c);
  }
  i += static_cast<size_t>(len);
  // The index has already moved past the whole sequence, so an overlong C0 80 yields a single
  // U+FFFD rather than one per byte.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// Whether the sequence starting at s[i] runs past the end with only continuation bytes before it: its
// meaning waits for the next piece.
bool CutShort(const char* s, size_t size, size_t i) {
  // Lead bytes are judged by their length bits alone. E2 82 at the end of a piece waits for a
  // third byte, while E2 41 is already broken and need not wait.
  const auto b0 = static_cast<unsigned char>(s[i]);
  const size_t len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 1;
  if (i + len <= size) return false;
  for (size_t k = i + 1; k < size; ++k)
    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return false;
  return true;
}

// Whether the four units at p are all below 0x80: every high byte zero, every low byte's top bit clear.
inline bool FourAscii(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  // The masks differ because the low byte of each unit comes first in memory: on a little-endian
  // host it is the less significant byte of each 16-bit lane, on a big-endian host the more
  // significant one.
  if constexpr (std::endian::native == std::endian::little) return (w & 0xFF80FF80FF80FF80ull) == 0;
  return (w & 0x80FF80FF80FF80FFull) == 0;
}

bool Avx2Runs() {
#if defined(VELMORA_UTF16_AVX2)
  // The processor is asked once; the function-local static keeps the answer for later calls.
  static const bool runs = __builtin_cpu_supports("avx2");
  return runs;
#else
  return false;
#endif
}

// Returns the number of units taken and moves o past the bytes written. Zero is a normal answer:
// Scalar always gets it, as does Avx2 in a build without that kernel, and the caller's scalar loop
// then does all the work.
size_t DecodeBulk(Utf16Kernel kernel, const unsigned char* p, size_t units, char*& o) {
#if defined(VELMORA_UTF16_AVX2)
  if (kernel == Utf16Kernel::Avx2) return utf16_kernels::DecodeBulkAvx2(p, units, o);
#endif
  if (kernel == Utf16Kernel::Portable) return utf16_kernels::DecodeBulkPortable(p, units, o);
  return 0;
}

size_t EncodeBulk(Utf16Kernel kernel, const char* s, size_t size, char*& o) {
#if defined(VELMORA_UTF16_AVX2)
  if (kernel == Utf16Kernel::Avx2) return utf16_kernels::EncodeBulkAvx2(s, size, o);
#endif
  if (kernel == Utf16Kernel::Portable) return utf16_kernels::EncodeBulkPortable(s, size, o);
  return 0;
}

// Input taken by the whole-text forms per piece: small enough that a piece's output stays in the cache
// between its zero-fill and its writing.
constexpr size_t kPieceBytes = 16 * 1024;

}  // namespace

namespace utf16_kernels {

// Stops at the first block it cannot take and returns the units done, leaving surrogates and
// three-byte characters to the caller. It never reports invalid input itself.
size_t DecodeBulkPortable(const unsigned char* p, size_t units, char*& o) {
  size_t i = 0;
#if defined(__SSE2__)
  // Eight units at once: ASCII packed, two-byte text (Persian) written unit by unit without checks.
  const __m128i zero = _mm_setzero_si128();
  while (units - i >= 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
    // Masking with 0xFF80 leaves zero only for units below 0x80. All sixteen mask bits set means
    // all eight units are ASCII, so the saturating pack cannot alter them.
    const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(int16_t(0xFF80))), zero));
    if (ascii == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
      o += 8;
      i += 8;
      continue;
    }
    // Units below 0x800 have no bits under 0xF800, so they need at most two UTF-8 bytes and cannot
    // be surrogates. This is why the loop below can skip those checks.
    const int twoByte = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(int16_t(0xF800))), zero));
    if (twoByte != 0xFFFF) break;
    for (const unsigned char* q = p + 2 * i; q < p + 2 * (i + 8); q += 2) {
      const uint32_t u = Unit(q);
      if (u < 0x80) {
        *o++ = static_cast<char>(u);
      } else {
        // For example, 0x0633 becomes D8 B3: its upper five bits, 0x18, go into the first byte and
        // its lower six, 0x33, into the second.
        o[0] = static_cast<char>(0xC0 | (u >> 6));
        o[1] = static_cast<char>(0x80 | (u & 0x3F));
        o += 2;
      }
    }
    i += 8;
  }
#endif
  while (units - i >= 4 && FourAscii(p + 2 * i)) {
    const unsigned char* q = p + 2 * i;
    o[0] = static_cast<char>(q[0]);
    o[1] = static_cast<char>(q[2]);
    o[2] = static_cast<char>(q[4]);
    o[3] = static_cast<char>(q[6]);
    o += 4;
    i += 4;
  }
  return i;
}

size_t EncodeBulkPortable(const char* s, size_t size, char*& o) {
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen ASCII bytes at once: each becomes its byte and a zero.
  while (size - i >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // The sign bits of the sixteen bytes are gathered here; one set bit means a non-ASCII byte,
    // and the whole block is left to the scalar loop.
    if (_mm_movemask_epi8(v) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
    o += 32;
    i += 16;
  }
#endif
  return i;
}

}  // namespace utf16_kernels

Utf16Kernel BestUtf16Kernel() { return Avx2Runs() ? Utf16Kernel::Avx2 : Utf16Kernel::Portable; }

// Only Avx2 depends on the build and the processor, so a caller choosing a kernel by hand can
// check it here first.
bool Utf16KernelRuns(Utf16Kernel kernel) { return kernel != Utf16Kernel::Avx2 || Avx2Runs(); }

const char* Utf16KernelName(Utf16Kernel kernel) {
  switch (kernel) {
    case Utf16Kernel::Scalar: return "scalar";
    case Utf16Kernel::Portable: return "portable";
    case Utf16Kernel::Avx2: return "avx2";
  }
  return "?";
}

// Consumed counts whole units, so an odd last byte stays with the caller. On invalid input,
// consumed stops at the offending unit and written covers the text before it.
Utf16Step DecodeUtf16LePiece(Utf16Kernel kernel, const unsigned char* p, size_t size, char* out) {
  const size_t units = size / 2;
  char* o = out;
  size_t i = 0;
  while (i < units) {
    i += DecodeBulk(kernel, p + 2 * i, units - i, o);
    // A few units one at a time (whatever stopped the vectors), then the vectors again.
    const size_t end = std::min(units, i + 16);
    while (i < end) {
      const uint32_t u = Unit(p + 2 * i);
      if (u < 0x80) {
        *o++ = static_cast<char>(u);
      } else if (u < 0x800) {
        *o++ = static_cast<char>(0xC0 | (u >> 6));
        *o++ = static_cast<char>(0x80 | (u & 0x3F));
      } else if (u >= 0xD800 && u <= 0xDBFF) {
        // The test is against units, not end, because a pair may straddle the sixteen-unit limit;
        // i then passes end by one, which just ends the inner loop. A high half at the very end is
        // reported valid but unconsumed, and the caller decides whether more input can follow.
        if (i + 1 == units) return {2 * i, static_cast<size_t>(o - out), true};  // its low half comes next
        const uint32_t low = Unit(p + 2 * (i + 1));
        if (low < 0xDC00 || low > 0xDFFF) return {2 * i, static_cast<size_t>(o - out), false};
        // The halves D83D and DE00 give 0x1F600, written as F0 9F 98 80.
        const uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        o[0] = static_cast<char>(0xF0 | (cp >> 18));
        o[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        o[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        o[3] = static_cast<char>(0x80 | (cp & 0x3F));
        o += 4;
        // Steps over the low half; the shared increment below steps over the high one.
        ++i;
      } else if (u >= 0xDC00 && u <= 0xDFFF) {
        return {2 * i, static_cast<size_t>(o - out), false};
      } else {
        *o++ = static_cast<char>(0xE0 | (u >> 12));
        *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (u & 0x3F));
      }
      ++i;
    }
  }
  return {2 * units, static_cast<size_t>(o - out), true};
}

// With last false, a sequence cut off by the end of the piece is left unconsumed for the next
// call; with last true it is replaced by U+FFFD, so all input is consumed.
Utf16Step EncodeUtf16LePiece(Utf16Kernel kernel, const char* s, size_t size, bool last, char* out) {
  char* o = out;
  size_t i = 0;
  while (i < size) {
    i += EncodeBulk(kernel, s + i, size - i, o);
    const size_t end = std::min(size, i + 16);
    while (i < end) {
      const auto b = static_cast<unsigned char>(s[i]);
      if (b < 0x80) {
        PutUnit(o, b);
        ++i;
        continue;
      }
      // Must run before NextCodePoint, which would turn the unfinished sequence into U+FFFD.
      if (!last && CutShort(s, size, i)) return {i, static_cast<size_t>(o - out), true};
      // A well-formed two-byte sequence (Persian letters) needs none of the general checks.
      if (b >= 0xC2 && b <= 0xDF && i + 1 < size && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
        PutUnit(o, ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu));
        i += 2;
        continue;
      }
      PutUtf16(o, NextCodePoint(s, size, i));
    }
  }
  return {size, static_cast<size_t>(o - out), true};
}

// Up to three bytes wait between calls: an odd byte, a high half, or a high half and an odd byte.
// Once a piece proves invalid, valid_ stays false and later calls fail at once.
bool Utf16LeDecoder::Feed(const unsigned char* bytes, size_t size) {
  if (!valid_) return false;
  auto decode = [&](const unsigned char* p, size_t n) {
    const size_t old = out_.size();
    out_.resize(old + MaxUtf8Of(n) + kUtf16Slack);
    const Utf16Step step = DecodeUtf16LePiece(kernel_, p, n, out_.data() + old);
    out_.resize(old + step.written);
    valid_ = step.valid;
    return step.consumed;
  };
  if (carried_ > 0) {
    // The carried unit completed with the first bytes of this piece.
    unsigned char joined[8];
    // Eight bytes hold the carried ones plus enough new ones to finish the waiting character, so
    // only this small join is copied, not the whole piece.
    const size_t take = std::min(size, sizeof joined - carried_);
    std::memcpy(joined, carry_, carried_);
    std::memcpy(joined + carried_, bytes, take);
    const size_t consumed = decode(joined, carried_ + take);
    if (!valid_) return false;
    // Less was consumed than was carried, so the input ran out before the character was complete.
    // A carried 3D followed by D8 alone makes the high half D83D, and both bytes now wait.
    if (consumed < carried_) {
      std::memcpy(carry_, joined + consumed, carried_ + take - consumed);
      carried_ += take - consumed;
      return true;
    }
    // Only the new bytes used in the join are skipped; any the join left unread are decoded again
    // from the piece itself.
    bytes += consumed - carried_;
    size -= consumed - carried_;
    carried_ = 0;
  }
  const size_t consumed = decode(bytes, size);
  if (!valid_) return false;
  // What remains is an odd byte, a high half or both, which the next call puts in front of its
  // piece.
  carried_ = size - consumed;
  std::memcpy(carry_, bytes + consumed, carried_);
  return true;
}

std::optional<std::string> DecodeUtf16LeWith(Utf16Kernel kernel, std::string_view bytes, size_t padding) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  // Spare capacity past the text is at least kUtf16Slack, or padding when the caller asks for
  // more.
  out.reserve(MaxUtf8Of(bytes.size()) + std::max(padding, kUtf16Slack));
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t n = std::min(kPieceBytes, bytes.size() - i);
    const size_t old = out.size();
    out.resize(old + MaxUtf8Of(n) + kUtf16Slack);
    const Utf16Step step = DecodeUtf16LePiece(kernel, p + i, n, out.data() + old);
    out.resize(old + step.written);
    if (!step.valid) return std::nullopt;
    // What a piece leaves (a high half at its end) starts the next; at the very end it is unpaired.
    if (step.consumed == 0) return std::nullopt;
    i += step.consumed;
  }
  return out;
}

std::string EncodeUtf16LeWith(Utf16Kernel kernel, std::string_view utf8) {
  std::string out;
  out.reserve(MaxUtf16Of(utf8.size()) + kUtf16Slack);
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t n = std::min(kPieceBytes, utf8.size() - i);
    // Only the final piece may replace an unfinished sequence. Earlier pieces leave at most three
    // bytes, which are read again at the start of the next, so each step advances.
    const bool last = i + n == utf8.size();
    const size_t old = out.size();
    out.resize(old + MaxUtf16Of(n) + kUtf16Slack);
    const Utf16Step step = EncodeUtf16LePiece(kernel, utf8.data() + i, n, last, out.data() + old);
    out.resize(old + step.written);
    i += step.consumed;
  }
  return out;
}

}  // namespace velmora
