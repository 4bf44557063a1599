#pragma once
// Reading a whole outside file with a size limit, for the files the player is handed.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace storybook {

struct TextFileResult {
  std::optional<std::string> text;  // absent on failure
  std::string error;                // why, naming the file
};

TextFileResult ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace storybook
