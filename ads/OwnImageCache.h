#pragma once
// Own promotion pictures kept in the data folder, so each is downloaded once: the file is named by the kind,
// a hash of the picture's whole address (two pictures of one file name on different hosts or folders stay
// apart) and the picture's file name, under the data folder's one rule for names from server data
// (engine/core/DataFiles.h). Files of pictures a fetched list no longer names are removed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace advertising {

// The safe form of "<prefix><hash of the address>_<file name of the address>", one plain name inside the
// folder; none when it cannot be a file name (the picture is then not cached).
std::optional<std::string> OwnImageCacheName(std::string_view prefix, std::string_view address);
std::optional<std::filesystem::path> OwnImageCachePath(const std::filesystem::path& dataFolder,
                                                       std::string_view prefix, std::string_view address);

// The cached bytes; absent when there are none or they cannot be read.
std::optional<std::string> ReadOwnImageCache(const std::filesystem::path& file);
// Writes the bytes atomically; false, with a log line, when that failed.
bool WriteOwnImageCache(const std::filesystem::path& file, std::string_view bytes);

// Removes the files of `prefix` in `dataFolder` whose names are not in `keep` (the names of the pictures
// the kind's list names now); a file that cannot be removed is logged and left.
void DropOwnImageCacheExcept(const std::filesystem::path& dataFolder, std::string_view prefix,
                             const std::vector<std::string>& keep);

}  // namespace advertising
