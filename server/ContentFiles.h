#pragma once
// Maps a request path to a file of one role's folder. Paths never leave the folder: "..", ".", hidden
// segments, backslashes and NUL bytes are refused, and the file's real path (symlinks resolved) must lie
// inside the folder's real path.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace content_server {

enum class PathOutcome { Found, Refused, Missing };

struct ResolvedPath {
  PathOutcome outcome = PathOutcome::Missing;
  std::filesystem::path file;  // set when Found
};

inline constexpr size_t kMaxRequestPathBytes = 2048;
inline constexpr std::uintmax_t kMaxServedFileBytes = 16u * 1024 * 1024;

// `folder` must already be canonical. A directory is served by its index.html, index.json or index.txt.
ResolvedPath ResolveUnder(const std::filesystem::path& folder, std::string_view requestPath);

// The whole file, or nothing when it cannot be read or is larger than kMaxServedFileBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// MIME type by file extension; text types carry charset=utf-8.
std::string ContentTypeFor(const std::filesystem::path& file);

// Text content gets {{...}} substitutions; pictures, sounds and clips are served as they are.
bool IsTemplatedType(std::string_view contentType);

}  // namespace content_server
