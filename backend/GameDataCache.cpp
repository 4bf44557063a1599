#include "backend/GameDataCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"

namespace velmora {
namespace {

constexpr size_t kPage = 4096;

// Large reads into a buffer that starts just past a page boundary (where malloc puts big blocks) are several
// times slower here than into a page-aligned one.
struct AlignedBuffer {
  explicit AlignedBuffer(size_t n)
      : data(static_cast<char*>(::operator new(n == 0 ? 1 : n, std::align_val_t{kPage}))) {}
  ~AlignedBuffer() { ::operator delete(data, std::align_val_t{kPage}); }
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  char* data;
};

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

inline uint16_t Unit(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline void Put(char*& o, uint32_t cp) {
  if (cp < 0x800) {
    *o++ = static_cast<char>(0xC0 | (cp >> 6));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *o++ = static_cast<char>(0xE0 | (cp >> 12));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | (cp >> 18));
    *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string GameDataCachePath(const std::filesystem::path& dataFolder) {
  return dataFolder.string() + std::string(kGameDataCacheFileName);
}

namespace {

// Appends the UTF-8 of `units` UTF-16LE units at p to out[used...]. Unless `last`, a high surrogate at the
// very end is left for the next call; returns the units consumed.
size_t AppendUtf16Le(std::string& out, size_t& used, const unsigned char* p, size_t units, bool last) {
  size_t i = 0;
  char* o = out.data() + used;
  char* end = out.data() + out.size();
  while (i < units) {
    if (static_cast<size_t>(end - o) < 16) {
      const size_t at = static_cast<size_t>(o - out.data());
      out.resize(out.size() + (units - i) * 3 + 16);
      o = out.data() + at;
      end = out.data() + out.size();
    }
#if defined(__SSE2__)
    // Eight ASCII units at a time.
    if (units - i >= 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))),
                                            _mm_setzero_si128())) == 0xFFFF) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
        o += 8;
        i += 8;
        continue;
      }
    }
#endif
    const uint16_t u = Unit(p + 2 * i);
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 == units && !last) break;
      const uint16_t low = i + 1 < units ? Unit(p + 2 * (i + 1)) : 0;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        Put(o, 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (low - 0xDC00u));
        i += 2;
      } else {
        Put(o, 0xFFFD);
        ++i;
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      Put(o, 0xFFFD);
      ++i;
    } else {
      Put(o, u);
      ++i;
    }
  }
  used = static_cast<size_t>(o - out.data());
  return i;
}

size_t BomUnits(const unsigned char* p, size_t units) { return units > 0 && Unit(p) == 0xFEFF ? 1 : 0; }

}  // namespace

std::string Utf16LeToUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t units = bytes.size() / 2;
  const size_t skip = BomUnits(p, units);
  // Sized for ASCII (the usual cache: escapes keep it so) and grown when wider characters need room.
  std::string out(units + 16, '\0');
  size_t used = 0;
  AppendUtf16Le(out, used, p + 2 * skip, units - skip, true);
  out.resize(used);
  return out;
}

std::optional<std::string> ReadUtf16LeFile(const std::string& path) {
  Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    engine::Debug::LogError("Cannot open the game-data cache " + path + ": " + std::strerror(errno));
    return std::string();
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    engine::Debug::LogError("The game-data cache " + path + " is not a readable file");
    return std::string();
  }
  // Read in page-aligned chunks and convert as it goes: only the text itself is ever a large buffer.
  constexpr size_t kChunk = 64 * 1024;
  AlignedBuffer buffer(kChunk + 2);
  std::string out(static_cast<size_t>(info.st_size) / 2 + 16, '\0');
  size_t used = 0;
  size_t held = 0;  // bytes carried to the front of the buffer: half a unit or a high surrogate
  bool first = true;
  while (true) {
    const ssize_t n = ::read(file.fd, buffer.data + held, kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      engine::Debug::LogError("Cannot read the game-data cache " + path + ": " + std::strerror(errno));
      return std::string();
    }
    const size_t have = held + static_cast<size_t>(n);
    const bool last = n == 0;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer.data);
    const size_t units = have / 2;
    size_t skip = first ? BomUnits(p, units) : 0;
    if (first && units > 0) first = false;
    const size_t done = skip + AppendUtf16Le(out, used, p + 2 * skip, units - skip, last);
    held = have - 2 * done;
    if (last) {
      if (held % 2 != 0) engine::Debug::LogWarning("The game-data cache " + path + " ends in half a character");
      break;
    }
    std::memmove(buffer.data, buffer.data + 2 * done, held);
  }
  out.resize(used);
  return out;
}

}  // namespace velmora
