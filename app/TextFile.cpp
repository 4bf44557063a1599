#include "app/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace storybook {

Result<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
  const std::string name = file.string();
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return Result<std::string>::Failure(name + ": is a folder, not a file");
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) return Result<std::string>::Failure(name + ": " + std::strerror(errno));
  std::string text;
  char buffer[16384];
  // Read in pieces rather than trusting the size on disk: a pipe or a growing file has none.
  while (true) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
    if (n > 0) {
      if (text.size() + n > maxBytes)
        return Result<std::string>::Failure(name + ": larger than the limit of " + std::to_string(maxBytes) + " bytes");
      text.append(buffer, n);
    }
    if (n < sizeof buffer) break;
  }
  if (std::ferror(f.get())) return Result<std::string>::Failure(name + ": read error");
  return text;
}

}  // namespace storybook
