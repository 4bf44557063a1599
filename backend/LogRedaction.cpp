#include "backend/LogRedaction.h"

#include <algorithm>
#include <cctype>

namespace velmora {
namespace {

bool NameIsSecret(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("token") != std::string::npos || lower.find("pass") != std::string::npos;
}

// End of the JSON string whose opening quote is at `open` (index of its closing quote), or npos.
size_t StringEnd(std::string_view s, size_t open) {
  for (size_t i = open + 1; i < s.size(); ++i) {
    // Steps over the escaped character, so the quote in \" doesn't end the string.
    if (s[i] == '\\') ++i;
    else if (s[i] == '"') return i;
  }
  return std::string_view::npos;
}

std::string MaskSecretValues(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '"') {
      out.push_back(s[i++]);
      continue;
    }
    const size_t end = StringEnd(s, i);
    if (end == std::string_view::npos) {
      out.append(s.substr(i));
      break;
    }
    out.append(s.substr(i, end + 1 - i));
    const std::string_view name = s.substr(i + 1, end - i - 1);
    i = end + 1;
    size_t j = i;
    while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    // A string with no colon after it is no key. Since i still stands just past its closing quote,
    // copying resumes there and loses nothing.
    if (j >= s.size() || s[j] != ':' || !NameIsSecret(name)) continue;
    ++j;
    while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    if (j >= s.size() || s[j] != '"') continue;
    const size_t valueEnd = StringEnd(s, j);
    if (valueEnd == std::string_view::npos) continue;
    out.append(s.substr(i, j - i));
    out.append("\"***\"");
    i = valueEnd + 1;
  }
  return out;
}

}  // namespace

std::string RedactForLog(std::string_view text, std::vector<std::string> secrets) {
  std::string out = MaskSecretValues(text);
  std::sort(secrets.begin(), secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& secret : secrets) {
    if (secret.empty()) continue;
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3))
      out.replace(at, secret.size(), "***");
  }
  return out;
}

}  // namespace velmora
