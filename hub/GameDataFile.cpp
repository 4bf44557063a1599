#include "hub/GameDataFile.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "hub/CacheFiles.h"
#include "hub/GameDataTextReader.h"

namespace velmora {
namespace {

// Whether the four units at p are all below 0x80: every high byte zero, every low byte's top bit clear.
inline bool FourAscii(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::little) return (w & 0xFF80FF80FF80FF80ull) == 0;
  return (w & 0x80FF80FF80FF80FFull) == 0;
}

inline uint32_t Unit(const unsigned char* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }

void PutUtf16(std::string& out, uint32_t cp) {
  auto unit = [&](uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  if (cp < 0x10000) {
    unit(cp);
  } else {
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  }
}

// One UTF-8 sequence at s[i]; advances i. Overlong forms, surrogates and out-of-range values are invalid.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) -> int {
    if (i + k >= s.size()) return -1;
    const auto b = static_cast<unsigned char>(s[i + k]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  uint32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) len = 2, cp = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0) len = 3, cp = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0) len = 4, cp = b0 & 0x07, min = 0x10000;
  if (len == 0) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const int c = cont(static_cast<size_t>(k));
    if (c < 0) {
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | static_cast<uint32_t>(c);
  }
  i += static_cast<size_t>(len);
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// Eight units at p, as bit masks of their 16 bytes (two bits a unit): those below 0x80, and those below
// 0x800 (one or two UTF-8 bytes; no surrogate among them). SSE2 is part of every x86-64 processor.
#if defined(__SSE2__)
struct EightUnits {
  __m128i v;
  int ascii;
  int twoByte;
};
inline EightUnits Classify(const unsigned char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i zero = _mm_setzero_si128();
  const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(int16_t(0xFF80))), zero));
  const int twoByte = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(int16_t(0xF800))), zero));
  return {v, ascii, twoByte};
}
// How many of the eight units are not ASCII, from the ASCII mask: one bit a unit, counted by halves (a plain
// popcount is a library call on the baseline instruction set).
inline size_t NonAsciiCount(int ascii) {
  unsigned x = static_cast<unsigned>(~ascii) & 0x5555u;
  x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
  x = (x & 0x0F0Fu) + ((x >> 4) & 0x0F0Fu);
  return (x & 0xFFu) + (x >> 8);
}
#endif

}  // namespace

bool IsAppFileName(std::string_view name) {
  auto same = [&](std::string_view own) {
    return name.size() == own.size() && std::equal(name.begin(), name.end(), own.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  return same("GameDataJson.txt") || same("device-id");
}

std::filesystem::path GameDataCacheFile() { return engine::Application::persistentDataPath() / "GameDataJson.txt"; }

std::optional<std::string> DecodeUtf16Le(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t units = bytes.size() / 2;
  // First pass: validate and size the output, so the second writes without growing. Both take runs of four
  // ASCII units (most of a catalogue: keys, numbers, addresses) at once.
  size_t length = 0;
  size_t i = 0;
  while (i < units) {
#if defined(__SSE2__)
    // Eight units at once where none is a surrogate: ASCII and Persian text (below 0x800) alike.
    if (i + 8 <= units) {
      const EightUnits e = Classify(p + 2 * i);
      if (e.twoByte == 0xFFFF) {
        length += 8 + NonAsciiCount(e.ascii);
        i += 8;
        continue;
      }
    }
#endif
    if (i + 4 <= units && FourAscii(p + 2 * i)) {
      length += 4;
      i += 4;
      continue;
    }
    const uint32_t u = Unit(p + 2 * i);
    if (u < 0x80) length += 1;
    else if (u < 0x800) length += 2;
    else if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 == units) return std::nullopt;
      const uint32_t low = Unit(p + 2 * (i + 1));
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      length += 4;
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return std::nullopt;
    } else {
      length += 3;
    }
    ++i;
  }
  // Spare capacity past the end lets the game-data reader parse the text where it lies.
  std::string out;
  out.reserve(length + kGameDataTextPadding);
  out.resize(length);
  char* o = out.data();
  i = 0;
  while (i < units) {
#if defined(__SSE2__)
    if (i + 8 <= units) {
      const EightUnits e = Classify(p + 2 * i);
      if (e.ascii == 0xFFFF) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(e.v, e.v));
        o += 8;
        i += 8;
        continue;
      }
      if (e.twoByte == 0xFFFF) {
        for (const unsigned char* q = p + 2 * i; q < p + 2 * (i + 8); q += 2) {
          const uint32_t u = Unit(q);
          if (u < 0x80) {
            *o++ = static_cast<char>(u);
          } else {
            o[0] = static_cast<char>(0xC0 | (u >> 6));
            o[1] = static_cast<char>(0x80 | (u & 0x3F));
            o += 2;
          }
        }
        i += 8;
        continue;
      }
    }
#endif
    if (i + 4 <= units && FourAscii(p + 2 * i)) {
      const unsigned char* q = p + 2 * i;
      o[0] = static_cast<char>(q[0]);
      o[1] = static_cast<char>(q[2]);
      o[2] = static_cast<char>(q[4]);
      o[3] = static_cast<char>(q[6]);
      o += 4;
      i += 4;
      continue;
    }
    const uint32_t u = Unit(p + 2 * i);
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *o++ = static_cast<char>(0xC0 | (u >> 6));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDBFF) {
      const uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (Unit(p + 2 * ++i) - 0xDC00);
      *o++ = static_cast<char>(0xF0 | (cp >> 18));
      *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *o++ = static_cast<char>(0xE0 | (u >> 12));
      *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    ++i;
  }
  return out;
}

std::string EncodeUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  size_t i = 0;
  while (i < utf8.size()) {
#if defined(__SSE2__)
    // Sixteen ASCII bytes at once: each becomes its byte and a zero.
    if (utf8.size() - i >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(utf8.data() + i));
      if (_mm_movemask_epi8(v) == 0) {
        char units[32];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + 16), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
        out.append(units, sizeof units);
        i += 16;
        continue;
      }
    }
#endif
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      out += '\0';
      ++i;
      continue;
    }
    // A well-formed two-byte sequence (Persian letters) needs none of the general checks.
    if (b >= 0xC2 && b <= 0xDF && i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      const uint32_t cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      out += static_cast<char>(cp & 0xFF);
      out += static_cast<char>(cp >> 8);
      i += 2;
      continue;
    }
    PutUtf16(out, NextCodePoint(utf8, i));
  }
  return out;
}

std::optional<std::string> ReadGameDataCache() { return ReadGameDataCache(GameDataCacheFile()); }

bool WriteGameDataCache(std::string_view utf8Text) { return WriteGameDataCache(GameDataCacheFile(), utf8Text); }

std::optional<std::string> ReadGameDataCache(const std::filesystem::path& file) {
  std::optional<std::string> bytes = ReadWholeFile(file, kMaxGameDataCacheBytes);
  if (!bytes) return std::nullopt;
  std::optional<std::string> text = DecodeUtf16Le(*bytes);
  if (!text) engine::Debug::LogWarning("The game-data cache " + file.string() + " is not UTF-16 text; it counts as absent");
  return text;
}

bool WriteGameDataCache(const std::filesystem::path& file, std::string_view utf8Text) {
  return WriteFileAtomically(file, EncodeUtf16Le(utf8Text));
}

}  // namespace velmora
