/*
 * Decides whether an address may be played and turns it into what FFmpeg should open. The scheme
 * picks the path: http and https pass unchanged, any other scheme but file is refused, and the
 * rest is taken as a file path, which must resolve to something below the assets folder. A refusal
 * carries its reason in a VideoSource that stays not allowed.
 */
#include "engine/video/VideoAddress.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace engine {
namespace {

// "scheme:" at the start, as FFmpeg reads a protocol name; empty when there is none.
std::string SchemeOf(std::string_view address) {
  const size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const std::string_view name = address.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) return {};
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

VideoSource Refuse(std::string text) {
  VideoSource s;
  s.refusal = std::move(text);
  return s;
}

// Compares whole components, so /app/assets2/a.mp4 is not inside /app/assets; both paths must
// already be resolved.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *r) return false;
  }
  return p != path.end();  // something below the root, not the root itself
}

}  // namespace

VideoSource ResolveVideoAddress(std::string_view address, const std::filesystem::path& assetsRoot) {
  if (address.empty()) return Refuse("no address to play");
  const std::string scheme = SchemeOf(address);
  if (scheme == "http" || scheme == "https") {
    VideoSource s;
    s.allowed = true;
    s.url = std::string(address);
    // tcp and tls are what http and https open underneath, so the whitelist must name them too.
    s.protocols = "http,https,tcp,tls";
    return s;
  }
  std::string_view pathText = address;
  if (scheme == "file") {
    pathText.remove_prefix(5);
    if (pathText.starts_with("//")) pathText.remove_prefix(2);  // file:///abs/path
  } else if (!scheme.empty()) {
    return Refuse("address not allowed: only http, https and files in the assets folder play");
  }
  if (pathText.empty()) return Refuse("address not allowed: no file named");
  std::error_code ec;
  const auto root = std::filesystem::weakly_canonical(std::filesystem::absolute(assetsRoot, ec), ec);
  if (ec) return Refuse("address not allowed: the assets folder cannot be resolved");
  // weakly_canonical accepts a file that does not exist; that shows up only when FFmpeg opens it.
  const auto file = std::filesystem::weakly_canonical(std::filesystem::absolute(std::string(pathText), ec), ec);
  if (ec) return Refuse("address not allowed: the file cannot be resolved");
  if (!Inside(file, root)) return Refuse("address not allowed: the file is outside the assets folder");
  VideoSource s;
  s.allowed = true;
  s.url = "file:" + file.string();
  s.protocols = "file";
  return s;
}

}  // namespace engine
