#pragma once
// Small file and text helpers for benchmarks that serve the content server's sample files.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bench_support {

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every `from` in `text` becomes `to` (the sample files' {{base:role}} placeholders).
inline void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace bench_support
