#pragma once
// Own promotion pictures kept in the data folder, so each is downloaded once: the file is named by the kind
// and the picture's file name, percent-encoded where a character could change what the name means
// ("a b.png" -> "a%20b.png"; names of letters, digits, '.', '_' and '-' stay as they are).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ads {

// "<prefix><encoded file name of the address>", always one plain name inside the folder.
std::string OwnImageCacheName(std::string_view prefix, std::string_view address);
std::filesystem::path OwnImageCachePath(const std::filesystem::path& dataFolder, std::string_view prefix,
                                        std::string_view address);

// The cached bytes; absent when there are none or they cannot be read.
std::optional<std::string> ReadOwnImageCache(const std::filesystem::path& file);
// Writes the bytes atomically; false, with a log line, when that failed.
bool WriteOwnImageCache(const std::filesystem::path& file, std::string_view bytes);

}  // namespace ads
