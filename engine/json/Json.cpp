#include "engine/json/Json.h"

#include "engine/json/TreeParser.h"

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <charconv>
#include <cmath>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::json {

std::optional<boost::json::value> Parse(std::string_view text) {
  boost::json::parse_options options;
  options.allow_invalid_utf8 = true;
  options.max_depth = kMaxDepth;
  boost::system::error_code ec;
  boost::json::value v = ParseTree(text, ec, {}, options);
  if (ec) return std::nullopt;
  return v;
}

std::optional<boost::json::value> Parse(std::string_view text, ParseFailure& failure, size_t maxDepth) {
  boost::json::parse_options options;
  options.allow_invalid_utf8 = true;
  options.max_depth = maxDepth;
  boost::system::error_code ec;
  size_t used = 0;
  boost::json::value v = ParseTree(text, ec, {}, options, &used);
  if (!ec) return v;
  // The parser stops at the first byte it cannot take, so `used` is where the fault lies.
  const size_t at = std::min(used, text.size());
  failure = {};
  failure.reason = ec.message();
  failure.line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++failure.line;
      lineStart = i + 1;
    }
  failure.column = at - lineStart + 1;
  return std::nullopt;
}

namespace {
// Shortest round-trip digits; plain decimal between 1e-6 and 1e21 (as JSON writers usually print), an
// exponent only outside that range.
template <class T>
std::string ShortestText(T value) {
  char buf[400];
  std::to_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    const double a = std::fabs(static_cast<double>(value));
    // Zero is named separately because it lies below 1e-6. So 0.5 gives "0.5", while 1e21 gives
    // "1e+21".
    const auto format = (a == 0 || (a >= 1e-6 && a < 1e21)) ? std::chars_format::fixed : std::chars_format::scientific;
    // value keeps its own type here: 0.1f gives "0.1", where widening it to double would give
    // "0.10000000149011612".
    r = std::to_chars(buf, buf + sizeof buf, value, format);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, value);
  }
  return r.ec == std::errc{} ? std::string(buf, r.ptr) : std::string("0");
}
}  // namespace

// JSON has no NaN or infinity, so these become null and do not read back as numbers.
std::string NumberText(double value) { return std::isfinite(value) ? ShortestText(value) : std::string("null"); }
std::string NumberText(float value) { return std::isfinite(value) ? ShortestText(value) : std::string("null"); }
std::string NumberText(int64_t value) { return ShortestText(value); }

namespace {
// Length of the well-formed UTF-8 sequence at the start of `s` (Unicode's table of well-formed byte
// sequences: no overlong forms, no surrogates, nothing above U+10FFFF); 0 when it is not well formed. `*bad`
// is then the length of its maximal ill-formed subpart, which one U+FFFD replaces.
size_t WellFormedLength(std::string_view s, size_t* bad) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  }
  *bad = 1;
  if (length == 0) return 0;
  for (size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return 0;
    const unsigned char c = b(i);
    if (i == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return 0;
    *bad = i + 1;
  }
  return length;
}

// First byte at or after `i` that is not printed as it stands (a quote, a backslash, a control byte or a
// non-ASCII byte), found sixteen bytes at a time; stops short of the last 15 bytes, which the caller checks.
size_t SkipPlainBytes(const char* p, size_t i, size_t n) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(0x20), quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Signed compare: bytes from 0x80 up count as negative, so they are caught with the control bytes.
    const __m128i special =
        _mm_or_si128(_mm_cmplt_epi8(v, space), _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
    if (const int mask = _mm_movemask_epi8(special)) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
#else
  (void)p;
  (void)n;
#endif
  return i;
}

// `text` as JSON string text, escaped as boost::json::serialize escapes it (the stored files were written
// that way), straight into `out`: no temporary per string. Bytes that are not well-formed UTF-8 become U+FFFD,
// so every reader can take it.
void WriteString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  const char* const p = text.data();
  const size_t n = text.size();
  size_t i = 0, plain = 0;  // [plain, i) is copied as it stands
  while (i < n) {
    i = SkipPlainBytes(p, i, n);
    if (i >= n) break;
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      size_t bad = 0;
      if (const size_t length = WellFormedLength(text.substr(i), &bad)) {
        i += length;
        continue;
      }
      out.append(p + plain, i - plain);
      out += "\xEF\xBF\xBD";
      i += bad;
      plain = i;
      continue;
    }
    out.append(p + plain, i - plain);
    char escape[6] = {'\\', 0, '0', '0', 0, 0};
    size_t length = 2;
    switch (c) {
      case '"': escape[1] = '"'; break;
      case '\\': escape[1] = '\\'; break;
      case '\b': escape[1] = 'b'; break;
      case '\t': escape[1] = 't'; break;
      case '\n': escape[1] = 'n'; break;
      case '\f': escape[1] = 'f'; break;
      case '\r': escape[1] = 'r'; break;
      default:
        escape[1] = 'u';
        escape[4] = kHex[c >> 4];
        escape[5] = kHex[c & 15];
        length = 6;
    }
    out.append(escape, length);
    plain = ++i;
  }
  out.append(p + plain, n - plain);
  out += '"';
}

template <class T>
void WriteInteger(T value, std::string& out) {
  char buf[24];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void Write(const boost::json::value& v, std::string& out, Numbers numbers) {
  switch (v.kind()) {
    case boost::json::kind::double_: {
      const double d = v.get_double();
      // The copy reads back as the same infinity ("null" would read as no number at all).
      if (numbers == Numbers::KeepFractions && std::isinf(d)) {
        out += d < 0 ? "-1e999999" : "1e999999";
        break;
      }
      const std::string text = NumberText(d);
      out += text;
      if (numbers == Numbers::KeepFractions && text.find_first_of(".eEn") == std::string::npos) out += ".0";
      break;
    }
    case boost::json::kind::int64: WriteInteger(v.get_int64(), out); break;
    case boost::json::kind::uint64: WriteInteger(v.get_uint64(), out); break;
    case boost::json::kind::bool_: out += v.get_bool() ? "true" : "false"; break;
    case boost::json::kind::null: out += "null"; break;
    case boost::json::kind::array: {
      out += '[';
      bool first = true;
      for (const auto& item : v.get_array()) {
        if (!first) out += ',';
        first = false;
        Write(item, out, numbers);
      }
      out += ']';
      break;
    }
    case boost::json::kind::object: {
      out += '{';
      bool first = true;
      for (const auto& member : v.get_object()) {
        if (!first) out += ',';
        first = false;
        WriteString(member.key(), out);
        out += ':';
        Write(member.value(), out, numbers);
      }
      out += '}';
      break;
    }
    case boost::json::kind::string: WriteString(v.get_string(), out); break;
  }
}
}  // namespace

std::string Serialize(const boost::json::value& value, Numbers numbers) {
  std::string out;
  Write(value, out, numbers);
  return out;
}

}  // namespace engine::json
