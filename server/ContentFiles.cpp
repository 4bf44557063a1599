/*
 * Finds the file that answers a request path and reads it for serving. ResolveUnder builds a
 * candidate segment by segment, swaps a folder for its index file, then resolves links and tests
 * the real location, so a link that leads out of the folder is refused. ReadWholeFile loads a file
 * in one piece, and the type from ContentTypeFor tells IsTemplatedType whether placeholders apply.
 */
#include "server/ContentFiles.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

namespace content_server {
namespace fs = std::filesystem;
namespace {

bool SegmentAllowed(std::string_view seg) {
  if (seg.empty() || seg.front() == '.') return false;  // also "." and ".."
  return seg.find('\\') == std::string_view::npos && seg.find('\0') == std::string_view::npos;
}

// Compares whole path components, so /a/bc is not taken to be inside /a/b, as a text prefix test
// would. The folder itself does not count as inside.
bool Inside(const fs::path& folder, const fs::path& file) {
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return f == folder.end() && p != file.end();
}

}  // namespace

ResolvedPath ResolveUnder(const fs::path& folder, std::string_view requestPath) {
  if (requestPath.empty() || requestPath.front() != '/' || requestPath.size() > kMaxRequestPathBytes)
    return {PathOutcome::Refused, {}};
  fs::path candidate = folder;
  std::string_view rest = requestPath.substr(1);
  // For "/a/" the walk adds "a" and ends on the empty rest; "/a//b" leaves "/b", whose first
  // segment is empty, and is refused. "/" adds nothing and means the folder.
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view seg = rest.substr(0, slash);
    if (!SegmentAllowed(seg)) return {PathOutcome::Refused, {}};
    candidate /= std::string(seg);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);  // a trailing slash ends the walk
  }
  // The routes file configures the role; it is not content.
  if (candidate == folder / "routes.json") return {PathOutcome::Missing, {}};

  std::error_code ec;
  if (fs::is_directory(candidate, ec)) {
    bool found = false;
    // The first name present wins; the try_files line in server/Export.cpp uses the same order.
    for (const char* index : {"index.html", "index.json", "index.txt"}) {
      if (fs::is_regular_file(candidate / index, ec)) {
        candidate /= index;
        found = true;
        break;
      }
    }
    if (!found) return {PathOutcome::Missing, {}};
  }
  // canonical fails on a path that does not exist, so this also reports absent files as Missing.
  const fs::path real = fs::canonical(candidate, ec);
  if (ec) return {PathOutcome::Missing, {}};
  if (!Inside(folder, real)) return {PathOutcome::Refused, {}};
  if (!fs::is_regular_file(real, ec)) return {PathOutcome::Missing, {}};
  return {PathOutcome::Found, real};
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size > kMaxServedFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string out(static_cast<size_t>(size), '\0');
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  // A file that shrank after its size was taken gives a short read and is refused rather than
  // padded with NUL bytes.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
  return out;
}

std::string ContentTypeFor(const fs::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
      {".txt", "text/plain; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".webm", "video/webm"},
      {".mp4", "video/mp4"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
  }};
  // The match is case-sensitive: ".PNG" falls through to application/octet-stream.
  const std::string ext = file.extension().string();
  for (const auto& [e, type] : kTypes)
    if (e == ext) return std::string(type);
  return "application/octet-stream";
}

bool IsTemplatedType(std::string_view contentType) {
  return contentType.starts_with("text/") || contentType.starts_with("application/json");
}

}  // namespace content_server
