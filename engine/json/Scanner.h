#pragma once
// A forward reader over JSON text for a caller that knows the document's shape: it reads each value where it
// stands, with no tree and no index of the document, so reading costs nothing beyond the caller's own records.
// It takes only text that Parse takes as well (no comments, no trailing commas, no lone surrogate escapes,
// nesting at most kScannerMaxDepth deep); anything else stops it, and the caller hands the text to Parse,
// which says why it is refused (or reads what the scanner chose not to vouch for).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::json {

namespace scanner_detail {
// The first byte at or after `p` that ends a run of plain string bytes: a quote, a backslash or a control
// byte (which JSON forbids inside strings).
inline const char* PlainRunEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i control = _mm_set1_epi8(0x1f);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // max(v, 0x1f) == 0x1f exactly where v <= 0x1f, unsigned.
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                       _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));
    if (const int mask = _mm_movemask_epi8(stops)) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && static_cast<unsigned char>(*p) >= 0x20 && *p != '"' && *p != '\\') ++p;
  return p;
}
}  // namespace scanner_detail

// Well inside Parse's kMaxDepth, so that nothing the scanner takes is refused for its depth.
inline constexpr int kScannerMaxDepth = 200;

class Scanner {
 public:
  explicit Scanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  // Once false, stays false; every read then returns false.
  bool ok() const { return ok_; }
  bool Stop() { return ok_ = false; }

  // The next byte after whitespace (0 at the end), left unread.
  char Peek() {
    SkipSpace();
    return p_ < end_ ? *p_ : 0;
  }
  // Only whitespace is left.
  bool AtEnd() {
    SkipSpace();
    return ok_ && p_ == end_;
  }

  // A string's contents: a view into the text when it has no escapes, else unescaped into `scratch` (whose
  // earlier contents are replaced). `escaped` says which.
  bool String(std::string_view& out, std::string& scratch, bool& escaped);
  // The string's text as written, quotes included, when its contents are printable ASCII without escapes:
  // such a string prints back exactly as written.
  static bool IsPlainAsciiString(std::string_view written);

  struct NumberToken {
    std::string_view text;  // as written
    // No fraction, no exponent, at most 18 digits and not "-0": an integer every reader reads the same way.
    bool integer = false;
    int64_t value = 0;
  };
  bool Number(NumberToken& out);

  // true, false or null.
  bool Literal(std::string_view& written);

  // Any value, checked and passed over.
  bool Skip();

  // The members of an object: `member(key)` reads (or skips) the value after the key and returns whether it
  // could. Keys with escapes reach `member` unescaped.
  template <class Member>
  bool Object(Member&& member);
  // The elements of an array: `element()` reads (or skips) one value.
  template <class Element>
  bool Array(Element&& element);

  // Where the scanner stands: after Peek, the first byte of the next value; after a read, just past it.
  const char* position() const { return p_; }
  size_t Remaining() const { return static_cast<size_t>(end_ - p_); }

 private:
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool Expect(char c) {
    SkipSpace();
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return Stop();
  }
  bool Enter() { return ++depth_ <= kScannerMaxDepth || Stop(); }
  // Validates the string at p_; its contents go to `out` (a view or, with escapes, `scratch`) when asked for.
  bool ScanString(std::string_view* out, std::string* scratch, bool& escaped);
  static const char* Escape(const char* r, const char* end, char*& o);
  bool ScanNumber(NumberToken& out);

  const char* p_;
  const char* end_;
  int depth_ = 0;
  bool ok_ = true;
  std::string keyScratch_;
};

// The common cases (a string without escapes, a small integer) are read here, inline; the rest out of line.
inline bool Scanner::String(std::string_view& out, std::string& scratch, bool& escaped) {
  SkipSpace();
  if (ok_ && p_ < end_ && *p_ == '"') {
    const char* const start = p_ + 1;
    const char* const stop = scanner_detail::PlainRunEnd(start, end_);
    if (stop < end_ && *stop == '"') {
      out = std::string_view(start, static_cast<size_t>(stop - start));
      escaped = false;
      p_ = stop + 1;
      return true;
    }
  }
  return ScanString(&out, &scratch, escaped);
}

inline bool Scanner::Number(NumberToken& out) {
  SkipSpace();
  const char* q = p_;
  if (ok_ && q < end_ && *q >= '0' && *q <= '9') {
    int64_t value = *q++ - '0';
    if (value != 0)
      while (q < end_ && *q >= '0' && *q <= '9' && q - p_ < 18) value = value * 10 + (*q++ - '0');
    if (q == end_ || (*q != '.' && *q != 'e' && *q != 'E' && (*q < '0' || *q > '9'))) {
      out.text = std::string_view(p_, static_cast<size_t>(q - p_));
      out.integer = true;
      out.value = value;
      p_ = q;
      return true;
    }
  }
  return ScanNumber(out);
}

template <class Member>
bool Scanner::Object(Member&& member) {
  if (!ok_ || !Expect('{') || !Enter()) return Stop();
  if (Peek() == '}') {
    ++p_;
    --depth_;
    return true;
  }
  for (;;) {
    std::string_view key;
    bool escaped = false;
    SkipSpace();
    if (!String(key, keyScratch_, escaped) || !Expect(':')) return Stop();
    // A key unescaped into the scratch must stay whole while its value is read (which may read keys too).
    std::string held;
    if (escaped) {
      held = key;
      key = held;
    }
    if (!member(key) || !ok_) return Stop();
    SkipSpace();
    if (p_ < end_ && *p_ == ',') {
      ++p_;
      continue;
    }
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      --depth_;
      return true;
    }
    return Stop();
  }
}

template <class Element>
bool Scanner::Array(Element&& element) {
  if (!ok_ || !Expect('[') || !Enter()) return Stop();
  if (Peek() == ']') {
    ++p_;
    --depth_;
    return true;
  }
  for (;;) {
    if (!element() || !ok_) return Stop();
    SkipSpace();
    if (p_ < end_ && *p_ == ',') {
      ++p_;
      continue;
    }
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      --depth_;
      return true;
    }
    return Stop();
  }
}

}  // namespace engine::json
