#include "engine/json/Scanner.h"

#include <cstring>

#include "engine/json/EscapeDecoding.h"

namespace engine::json {

namespace {
using scanner_detail::PlainRunEnd;

bool Hex4(const char* p, const char* end, uint32_t& out) {
  if (end - p < 4) return false;
  out = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = kHex.v[static_cast<unsigned char>(p[i])];
    if (d < 0) return false;
    out = out << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// `r` is just past a backslash of a string that ends before `end`; the escape's bytes go to `o` (when
// given). Returns past the escape, or null when it is none the scanner takes.
const char* Scanner::Escape(const char* r, const char* end, char*& o) {
  char c = *r++;
  switch (c) {
    case '"': case '\\': case '/': break;
    case 'b': c = '\b'; break;
    case 'f': c = '\f'; break;
    case 'n': c = '\n'; break;
    case 'r': c = '\r'; break;
    case 't': c = '\t'; break;
    case 'u': {
      uint32_t cp = 0;
      if (!Hex4(r, end, cp)) return nullptr;
      r += 4;
      // A surrogate counts only as the first half of a pair; a lone one is left to the general parser.
      if (cp >= 0xdc00 && cp <= 0xdfff) return nullptr;
      if (cp >= 0xd800 && cp <= 0xdbff) {
        uint32_t low = 0;
        if (end - r < 6 || r[0] != '\\' || r[1] != 'u' || !Hex4(r + 2, end, low) || low < 0xdc00 || low > 0xdfff)
          return nullptr;
        r += 6;
        cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
      }
      if (o) o = PutUtf8(o, cp);
      return r;
    }
    default: return nullptr;
  }
  if (o) *o++ = c;
  return r;
}

bool Scanner::ScanString(std::string_view* out, std::string* scratch, bool& escaped) {
  escaped = false;
  if (!ok_) return false;
  SkipSpace();
  if (p_ >= end_ || *p_ != '"') return Stop();
  const char* const start = p_ + 1;
  // The closing quote first: every backslash takes the byte after it along, and nothing else but the quote
  // may stop a run.
  const char* q = start;
  for (;;) {
    q = PlainRunEnd(q, end_);
    if (q >= end_) return Stop();
    if (*q == '"') break;
    if (*q != '\\' || end_ - q < 2) return Stop();  // a control byte, or a backslash at the end
    escaped = true;
    q += 2;
  }
  p_ = q + 1;
  if (!escaped) {
    if (out) *out = std::string_view(start, static_cast<size_t>(q - start));
    return true;
  }
  char* o = nullptr;
  if (scratch) {
    scratch->resize(static_cast<size_t>(q - start));
    o = scratch->data();
  }
  for (const char* r = start; r < q;) {
    if (*r != '\\') {
      const char* b = static_cast<const char*>(std::memchr(r, '\\', static_cast<size_t>(q - r)));
      if (!b) b = q;
      if (o) {
        std::memcpy(o, r, static_cast<size_t>(b - r));
        o += b - r;
      }
      if (b == q) break;
      r = b;
    }
    // Escapes come in runs (a text in another script is all of them): the common one, a character of the
    // basic plane, is read here.
    if (q - r >= 6 && r[1] == 'u') {
      const int a = kHex.v[static_cast<unsigned char>(r[2])], b = kHex.v[static_cast<unsigned char>(r[3])],
                c = kHex.v[static_cast<unsigned char>(r[4])], d = kHex.v[static_cast<unsigned char>(r[5])];
      const auto cp = static_cast<uint32_t>((a << 12) | (b << 8) | (c << 4) | d);
      if ((a | b | c | d) >= 0 && (cp < 0xd800 || cp > 0xdfff)) {
        if (o) o = PutUtf8(o, cp);
        r += 6;
        continue;
      }
    }
    r = Escape(r + 1, q, o);
    if (!r) return Stop();
  }
  if (scratch) {
    scratch->resize(static_cast<size_t>(o - scratch->data()));
    if (out) *out = *scratch;
  }
  return true;
}

bool Scanner::IsPlainAsciiString(std::string_view written) {
  if (written.size() < 2 || written.front() != '"' || written.back() != '"') return false;
  for (size_t i = 1; i + 1 < written.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(written[i]);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
  }
  return true;
}

bool Scanner::ScanNumber(NumberToken& out) {
  if (!ok_) return false;
  SkipSpace();
  const char* const start = p_;
  const bool negative = p_ < end_ && *p_ == '-';
  if (negative) ++p_;
  const char* const digits = p_;
  if (p_ >= end_ || !IsDigit(*p_)) return Stop();
  if (*p_ == '0') {
    ++p_;
  } else {
    while (p_ < end_ && IsDigit(*p_)) ++p_;
  }
  const size_t count = static_cast<size_t>(p_ - digits);
  bool integer = true;
  if (p_ < end_ && *p_ == '.') {
    integer = false;
    ++p_;
    if (p_ >= end_ || !IsDigit(*p_)) return Stop();
    while (p_ < end_ && IsDigit(*p_)) ++p_;
  }
  if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
    integer = false;
    ++p_;
    if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (p_ >= end_ || !IsDigit(*p_)) return Stop();
    while (p_ < end_ && IsDigit(*p_)) ++p_;
  }
  out.text = std::string_view(start, static_cast<size_t>(p_ - start));
  out.integer = integer && count <= 18 && !(negative && count == 1 && *digits == '0');
  out.value = 0;
  if (out.integer) {
    for (const char* d = digits; d < digits + count; ++d) out.value = out.value * 10 + (*d - '0');
    if (negative) out.value = -out.value;
  }
  return true;
}

bool Scanner::Literal(std::string_view& written) {
  if (!ok_) return false;
  SkipSpace();
  for (const std::string_view word : {std::string_view("true"), std::string_view("false"), std::string_view("null")}) {
    if (static_cast<size_t>(end_ - p_) >= word.size() && std::memcmp(p_, word.data(), word.size()) == 0) {
      written = std::string_view(p_, word.size());
      p_ += word.size();
      return true;
    }
  }
  return Stop();
}

bool Scanner::Skip() {
  switch (Peek()) {
    case '{': return Object([this](std::string_view) { return Skip(); });
    case '[': return Array([this] { return Skip(); });
    case '"': {
      bool escaped = false;
      return ScanString(nullptr, nullptr, escaped);
    }
    case 't': case 'f': case 'n': {
      std::string_view word;
      return Literal(word);
    }
    default: {
      NumberToken number;
      return Number(number);
    }
  }
}

}  // namespace engine::json
