#pragma once
// What the scene tests read of the narration table (clip name, Persian line, and for a page what its next
// button needs) and the letter tests for what a child reads.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace story_text {

struct NarrationLine {
  std::string text;
  std::string needs;
};

inline std::map<std::string, NarrationLine> ReadNarration(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::map<std::string, NarrationLine> lines;
  for (std::string row; std::getline(in, row);) {
    if (row.empty()) continue;
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      const std::size_t tab = row.find('\t', start);
      fields.push_back(row.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    lines[fields[0]] = {fields.size() > 1 ? fields[1] : "", fields.size() > 2 ? fields[2] : ""};
  }
  return lines;
}

// The code points of UTF-8 text; a broken sequence reads as U+FFFD.
inline std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Latin letters: ASCII ones and the accented ones of the Latin-1 and Latin Extended blocks.
inline bool HasLatinLetters(std::string_view s) {
  for (char32_t c : CodePoints(s))
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7))
      return true;
  return false;
}

// Letters of the Arabic script blocks, in which Persian is written.
inline bool HasPersianLetters(std::string_view s) {
  for (char32_t c : CodePoints(s))
    if ((c >= 0x0621 && c <= 0x064A) || (c >= 0x067E && c <= 0x06D3) || (c >= 0xFB50 && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFC))
      return true;
  return false;
}

}  // namespace story_text
