/*
 * Cuts a web address down to its host in a fixed order: scheme, authority, user, then brackets or
 * port.
 */
#include "platform/browser/PageHosts.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::string WebHost(std::string_view address) {
  if (address.size() > 8192) return "";
  std::string lower(address);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t start;
  if (lower.starts_with("http://")) start = 7;
  else if (lower.starts_with("https://")) start = 8;
  else return "";
  const size_t end = lower.find_first_of("/?#", start);
  std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string host;
  // A bracketed host has colons of its own, so "[::1]:80" is cut at the bracket and gives "::1".
  if (authority.starts_with("[")) {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return "";
    host = authority.substr(1, close - 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  while (!host.empty() && host.back() == '.') host.pop_back();
  if (host.empty() || host.find_first_of(" \t\r\n\\%") != std::string::npos) return "";
  return host;
}

}  // namespace platform
