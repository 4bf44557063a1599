#pragma once
// Reading a whole outside file with a size limit, for the files the player is handed.
#include <cstddef>
#include <filesystem>
#include <string>

#include "app/Result.h"

namespace storybook {

// The file's text, or why not, naming the file.
Result<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace storybook
