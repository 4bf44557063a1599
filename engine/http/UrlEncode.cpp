/*
 * Escapes text byte by byte for two places with different rules: a path segment keeps more
 * punctuation, while a form component writes a space as '+'.
 */
#include "engine/http/UrlEncode.h"

#include <cstring>

namespace engine {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

void AppendEscaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  // The high four bits give the first digit: '/' is 0x2F, so it becomes "%2F".
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

}  // namespace

std::string EncodePathSegment(std::string_view segment) {
  static constexpr const char* kSubDelims = "!$&'()*+,;=@:";
  // "." and ".." would be dot segments: the client or the server would step up the path with them.
  if (segment == ".") return "%2E";
  if (segment == "..") return "%2E%2E";
  std::string out;
  out.reserve(segment.size());
  for (const char ch : segment) {
    const auto c = static_cast<unsigned char>(ch);
    // strchr also matches the terminating zero of kSubDelims, so without the c != 0 test a NUL
    // byte would pass through unescaped.
    if (IsUnreserved(c) || (c != 0 && std::strchr(kSubDelims, c))) out += ch;
    else AppendEscaped(out, c);
  }
  return out;
}

std::string EncodeFormComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) out += ch;
    else if (c == ' ') out += '+';
    else AppendEscaped(out, c);
  }
  return out;
}

std::string EncodeForm(const std::vector<FormField>& fields) {
  std::string out;
  for (const auto& f : fields) {
    // After the first field `out` holds at least its '=', so even a field with an empty name and
    // value is followed by a separator.
    if (!out.empty()) out += '&';
    out += EncodeFormComponent(f.name);
    out += '=';
    out += EncodeFormComponent(f.value);
  }
  return out;
}

}  // namespace engine
