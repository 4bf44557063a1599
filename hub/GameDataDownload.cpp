#include "hub/GameDataDownload.h"

#include <boost/json/value.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

#include "appstate/GameDataFile.h"
#include "appstate/Unescape.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "hub/GameDataTextReader.h"

namespace velmora {
namespace {

// Deeper documents are printed by the general path, which knows its own limit; catalogues nest five deep.
constexpr size_t kMaxCompactDepth = 64;

// Keys of one object are compared one to one up to this many; an object with more goes to the printer.
constexpr size_t kMaxCompactKeys = 64;

inline bool IsSpace(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Length of the well-formed UTF-8 sequence at p (n bytes left), 0 when ill-formed: no overlong forms, no
// surrogates, nothing past U+10FFFF, as the printer checks before it keeps a sequence.
size_t WellFormed(const unsigned char* p, size_t n) {
  const unsigned char c = p[0];
  size_t length = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) length = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (n < length) return 0;
  if (p[1] < lo || p[1] > hi) return 0;
  for (size_t i = 2; i < length; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return length;
}

// One pass over the text, copying its tokens and refusing at the first thing the printer would write
// differently.
class Compactor {
 public:
  explicit Compactor(std::string_view text)
      : p_(reinterpret_cast<const unsigned char*>(text.data())), n_(text.size()) {
    out_.resize(text.size());
    o_ = out_.data();
  }

  std::optional<std::string> Run() {
    SkipSpace();
    if (!Value(0)) return std::nullopt;
    SkipSpace();
    if (i_ != n_) return std::nullopt;
    out_.resize(static_cast<size_t>(o_ - out_.data()));
    return std::move(out_);
  }

 private:
  void SkipSpace() {
    while (i_ < n_ && IsSpace(p_[i_])) ++i_;
  }
  void Put(char c) { *o_++ = c; }

  bool Value(size_t depth) {
    if (i_ >= n_) return false;
    switch (p_[i_]) {
      case '{': return Object(depth + 1);
      case '[': return Array(depth + 1);
      case '"': return String(nullptr);
      case 't': return Word("true");
      case 'f': return Word("false");
      case 'n': return Word("null");
      default: return Number();
    }
  }

  bool Word(std::string_view w) {
    if (n_ - i_ < w.size() || std::memcmp(p_ + i_, w.data(), w.size()) != 0) return false;
    std::memcpy(o_, w.data(), w.size());
    o_ += w.size();
    i_ += w.size();
    return true;
  }

  // Only integers the tree holds as a signed 64-bit value, written without a leading zero or "-0": the
  // printer writes those digits back as they are.
  bool Number() {
    const size_t start = i_;
    if (p_[i_] == '-') ++i_;
    const size_t digits = i_;
    while (i_ < n_ && p_[i_] >= '0' && p_[i_] <= '9') ++i_;
    const size_t count = i_ - digits;
    if (count == 0 || count > 19) return false;
    if (p_[digits] == '0' && (count > 1 || digits != start)) return false;
    if (i_ < n_ && (p_[i_] == '.' || p_[i_] == 'e' || p_[i_] == 'E')) return false;
    int64_t value = 0;
    const char* first = reinterpret_cast<const char*>(p_ + start);
    const char* last = reinterpret_cast<const char*>(p_ + i_);
    const std::from_chars_result r = std::from_chars(first, last, value);
    if (r.ec != std::errc() || r.ptr != last) return false;
    std::memcpy(o_, first, i_ - start);
    o_ += i_ - start;
    return true;
  }

  // A string as the printer writes it: plain bytes from 0x20 (no quote, no backslash), well-formed UTF-8,
  // and only the escapes it writes itself. `key`, when given, gets the string's text as written.
  bool String(std::string_view* key) {
    char* const start = o_;
    Put('"');
    ++i_;
    while (true) {
      const size_t from = i_;
      while (i_ < n_ && p_[i_] >= 0x20 && p_[i_] < 0x80 && p_[i_] != '"' && p_[i_] != '\\') ++i_;
      std::memcpy(o_, p_ + from, i_ - from);
      o_ += i_ - from;
      if (i_ >= n_) return false;
      const unsigned char c = p_[i_];
      if (c == '"') break;
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const size_t length = WellFormed(p_ + i_, n_ - i_);
        if (length == 0) return false;
        std::memcpy(o_, p_ + i_, length);
        o_ += length;
        i_ += length;
        continue;
      }
      if (!Escape()) return false;
    }
    Put('"');
    ++i_;
    if (key) *key = std::string_view(start + 1, static_cast<size_t>(o_ - start - 2));
    return true;
  }

  bool Escape() {
    if (n_ - i_ < 2) return false;
    const unsigned char e = p_[i_ + 1];
    if (e == '"' || e == '\\' || e == 'b' || e == 't' || e == 'n' || e == 'f' || e == 'r') {
      Put('\\');
      Put(static_cast<char>(e));
      i_ += 2;
      return true;
    }
    // "\u00xx" in lower case for a control byte without a short escape; anything else is not the printer's.
    if (e != 'u' || n_ - i_ < 6 || p_[i_ + 2] != '0' || p_[i_ + 3] != '0') return false;
    static constexpr char kHex[] = "0123456789abcdef";
    const unsigned char hi = p_[i_ + 4], lo = p_[i_ + 5];
    if (hi != '0' && hi != '1') return false;
    const char* digit = std::strchr(kHex, lo);
    if (lo == 0 || !digit) return false;
    const int code = (hi - '0') * 16 + static_cast<int>(digit - kHex);
    if (code == '\b' || code == '\t' || code == '\n' || code == '\f' || code == '\r') return false;
    std::memcpy(o_, p_ + i_, 6);
    o_ += 6;
    i_ += 6;
    return true;
  }

  bool Array(size_t depth) {
    if (depth > kMaxCompactDepth) return false;
    Put('[');
    ++i_;
    SkipSpace();
    if (i_ < n_ && p_[i_] == ']') {
      Put(']');
      ++i_;
      return true;
    }
    while (true) {
      if (!Value(depth)) return false;
      SkipSpace();
      if (i_ >= n_) return false;
      if (p_[i_] == ']') break;
      if (p_[i_] != ',') return false;
      Put(',');
      ++i_;
      SkipSpace();
    }
    Put(']');
    ++i_;
    return true;
  }

  bool Object(size_t depth) {
    if (depth > kMaxCompactDepth) return false;
    Put('{');
    ++i_;
    SkipSpace();
    if (i_ < n_ && p_[i_] == '}') {
      Put('}');
      ++i_;
      return true;
    }
    // The written keys stay valid: the output never moves.
    std::string_view keys[kMaxCompactKeys];
    size_t count = 0;
    while (true) {
      if (i_ >= n_ || p_[i_] != '"') return false;
      std::string_view key;
      if (!String(&key)) return false;
      // A key written twice is for the tree to decide; its escapes are written as they came, so equal
      // texts are equal keys.
      if (count == kMaxCompactKeys || std::find(keys, keys + count, key) != keys + count) return false;
      keys[count++] = key;
      SkipSpace();
      if (i_ >= n_ || p_[i_] != ':') return false;
      Put(':');
      ++i_;
      SkipSpace();
      if (!Value(depth)) return false;
      SkipSpace();
      if (i_ >= n_) return false;
      if (p_[i_] == '}') break;
      if (p_[i_] != ',') return false;
      Put(',');
      ++i_;
      SkipSpace();
    }
    Put('}');
    ++i_;
    return true;
  }

  const unsigned char* p_;
  size_t n_;
  size_t i_ = 0;
  std::string out_;
  char* o_ = nullptr;
};

}  // namespace

std::string UnescapeDownloadedBody(std::string_view body) {
  std::string text = DecodeEncodedNonAsciiCharactersForJson(body);
  if (text.capacity() < text.size() + kGameDataTextPadding) text.reserve(text.size() + kGameDataTextPadding);
  return text;
}

std::optional<std::string> CompactWhenPrinterForm(std::string_view text) { return Compactor(text).Run(); }

std::optional<std::string> PrintedGameDataText(std::string_view text) {
  if (std::optional<std::string> compact = CompactWhenPrinterForm(text)) return compact;
  const std::optional<boost::json::value> tree = engine::json::Parse(text);
  if (!tree) return std::nullopt;
  // A whole fraction stays one in the copy, so the cache is refused wherever the download was.
  return engine::json::Serialize(*tree, engine::json::Numbers::KeepFractions);
}

DownloadedRecords ReadDownloadedBody(std::string_view body) {
  DownloadedRecords out;
  out.text = UnescapeDownloadedBody(body);
  // What the records reader vouches for needs no other look. Otherwise the JSON reader decides what is JSON,
  // as it does for every other answer, and only a JSON body reaches the general reader with its log lines.
  if ((out.document = GameDataTextReader().ReadVouched(out.text))) return out;
  out.json = engine::json::Parse(out.text).has_value();
  if (out.json) out.document = ReadGameDataText(out.text);
  return out;
}

CacheWriteResult CacheDownloadedText(std::string_view text, const std::filesystem::path& cacheFile) {
  CacheWriteResult out;
  std::optional<std::string> printed = PrintedGameDataText(text);
  if (!printed) {
    engine::Debug::LogWarning("Game data: the downloaded text is not JSON; the cache stays as it was");
    return out;
  }
  out.printed = std::move(*printed);
  out.cached = WriteGameDataCache(cacheFile, out.printed);
  return out;
}

CacheWriteResult CacheDownloadedTree(const boost::json::value& document, const std::filesystem::path& cacheFile) {
  CacheWriteResult out;
  out.printed = engine::json::Serialize(document, engine::json::Numbers::KeepFractions);
  out.cached = WriteGameDataCache(cacheFile, out.printed);
  return out;
}

}  // namespace velmora
