#include "engine/json/Scanner.h"

#include <cstring>


namespace engine::json {

namespace {
using scanner_detail::PlainRunEnd;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Hex4(const char* p, const char* end, uint32_t& out) {
  if (end - p < 4) return false;
  out = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = HexDigit(p[i]);
    if (d < 0) return false;
    out = out << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3f));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// p_ is just past a backslash.
bool Scanner::Escape(std::string* scratch) {
  if (p_ >= end_) return false;
  char c = *p_++;
  switch (c) {
    case '"': case '\\': case '/': break;
    case 'b': c = '\b'; break;
    case 'f': c = '\f'; break;
    case 'n': c = '\n'; break;
    case 'r': c = '\r'; break;
    case 't': c = '\t'; break;
    case 'u': {
      uint32_t cp = 0;
      if (!Hex4(p_, end_, cp)) return false;
      p_ += 4;
      // A surrogate counts only as the first half of a pair; a lone one is left to the general parser.
      if (cp >= 0xdc00 && cp <= 0xdfff) return false;
      if (cp >= 0xd800 && cp <= 0xdbff) {
        uint32_t low = 0;
        if (end_ - p_ < 6 || p_[0] != '\\' || p_[1] != 'u' || !Hex4(p_ + 2, end_, low) || low < 0xdc00 ||
            low > 0xdfff)
          return false;
        p_ += 6;
        cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
      }
      if (scratch) AppendUtf8(cp, *scratch);
      return true;
    }
    default: return false;
  }
  if (scratch) *scratch += c;
  return true;
}

bool Scanner::ScanString(std::string_view* out, std::string* scratch, bool& escaped) {
  escaped = false;
  if (!ok_) return false;
  SkipSpace();
  if (p_ >= end_ || *p_ != '"') return Stop();
  const char* const start = ++p_;
  p_ = PlainRunEnd(p_, end_);
  if (p_ < end_ && *p_ == '"') {
    if (out) *out = std::string_view(start, static_cast<size_t>(p_ - start));
    ++p_;
    return true;
  }
  escaped = true;
  if (scratch) scratch->assign(start, static_cast<size_t>(p_ - start));
  for (;;) {
    if (p_ >= end_ || *p_ != '\\') return Stop();  // the end, or a control byte
    ++p_;
    if (!Escape(scratch)) return Stop();
    const char* const run = p_;
    p_ = PlainRunEnd(p_, end_);
    if (scratch) scratch->append(run, static_cast<size_t>(p_ - run));
    if (p_ < end_ && *p_ == '"') {
      ++p_;
      if (out) *out = scratch ? std::string_view(*scratch) : std::string_view();
      return true;
    }
  }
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
