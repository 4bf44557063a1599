/*
 * Checks a source tree against the folder order by reading its text with regular expressions;
 * nothing is built. The include check goes line by line through the C++ files, while the link
 * check first learns which folder declares each library and then looks at what each one links.
 * Both turn a finding into a pair of folders, ask MayUse about it and append its reason to the
 * message. Only folders named in the order, plus the one that stands apart, are scanned.
 */
#include "tests/layout/LayoutRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layout {
namespace {

// The index in kOrder, so platform and window both give 1. A name not listed there, kApart
// included, gives -1.
int StepOf(const std::string& folder) {
  for (size_t i = 0; i < kOrder.size(); ++i)
    if (std::ranges::find(kOrder[i], folder) != kOrder[i].end()) return static_cast<int>(i);
  return -1;
}

bool IsProductFolder(const std::string& folder) { return folder == kApart || StepOf(folder) >= 0; }

std::string Lower(const std::string& folder) {
  std::string names;
  for (int i = 0; i < StepOf(folder); ++i)
    for (const std::string& f : kOrder[i]) names += (names.empty() ? "" : ", ") + f;
  return names.empty() ? "nothing" : names;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> FilesUnder(const fs::path& dir, const std::vector<std::string>& endings) {
  std::vector<fs::path> files;
  // The directory iterator would throw on a missing folder; returning early lets a tree hold only
  // some of the product folders.
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    for (const std::string& end : endings)
      if (name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
        files.push_back(entry.path());
  }
  // Directory iteration has no defined order, so sorting keeps the messages in the same order on
  // every machine.
  std::ranges::sort(files);
  return files;
}

std::vector<std::string> ProductFolders() {
  std::vector<std::string> folders;
  for (const auto& step : kOrder) folders.insert(folders.end(), step.begin(), step.end());
  folders.push_back(kApart);
  return folders;
}

}  // namespace

// Writes *why only when the answer is false, so `why` must point to a string. Equal names are
// accepted first, which is what lets kApart use its own files.
bool MayUse(const std::string& from, const std::string& to, std::string* why) {
  if (from == to) return true;
  if (from == kApart || to == kApart) {
    *why = kApart + " stands apart: it may use only its own files";
    return false;
  }
  // Must come before the comparison of steps: an unknown folder has step -1, which is below every
  // real step and would be allowed.
  if (!IsProductFolder(to)) {
    *why = "\"" + to + "\" is not a product folder";
    return false;
  }
  // Strictly lower: hub (6) may use ads (5), but platform and window (both 1) may not use each
  // other.
  if (StepOf(to) < StepOf(from)) return true;
  *why = from + " may use only " + Lower(from) + (StepOf(to) == StepOf(from) ? " (" + to + " is on its step)" : "");
  return false;
}

std::vector<std::string> IncludeViolations(const fs::path& root) {
  // Matches quoted includes only, at the start of a line after optional blanks, so angle-bracket
  // includes and lines that begin with // are passed over.
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> found;
  for (const std::string& folder : ProductFolders()) {
    for (const fs::path& file : FilesUnder(root / folder, {".h", ".cpp"})) {
      const std::string where = fs::relative(file, root).generic_string();
      std::istringstream lines(ReadAll(file));
      std::string line;
      for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        const std::string target = m[1];
        const std::string at = where + ":" + std::to_string(number) + ": includes \"" + target + "\": ";
        if (target.find("..") != std::string::npos) {
          found.push_back(at + "a path that climbs out of its folder; name the folder from the root");
          continue;
        }
        const size_t slash = target.find('/');
        if (slash == std::string::npos) {
          found.push_back(at + "a path without its folder; name the folder from the root");
          continue;
        }
        std::string why;
        if (!MayUse(folder, target.substr(0, slash), &why)) found.push_back(at + why);
      }
    }
  }
  return found;
}

std::vector<std::string> LinkViolations(const fs::path& root) {
  static const std::regex kDefine(R"(storybook_library\(\s*([A-Za-z0-9_]+))");
  // Group 3 runs to the first closing parenthesis and crosses line breaks, so a call spread over
  // several lines is read whole.
  static const std::regex kLinks(R"((storybook_library|target_link_libraries)\(\s*([A-Za-z0-9_]+)([^)]*)\))");
  struct BuildFile {
    std::string folder, path, text;
  };
  std::vector<BuildFile> builds;
  // Filled completely before any link is checked, because a build file may link a library that a
  // later folder declares.
  std::map<std::string, std::string> folderOfLibrary;
  for (const std::string& folder : ProductFolders()) {
    for (const fs::path& file : FilesUnder(root / folder, {"CMakeLists.txt", ".cmake"})) {
      BuildFile b{folder, fs::relative(file, root).generic_string(), ReadAll(file)};
      for (std::sregex_iterator it(b.text.begin(), b.text.end(), kDefine), end; it != end; ++it)
        folderOfLibrary[(*it)[1]] = folder;
      // Comes after the search, since the move takes away the text that the iterators point into.
      builds.push_back(std::move(b));
    }
  }
  std::vector<std::string> found;
  for (const BuildFile& b : builds) {
    for (std::sregex_iterator it(b.text.begin(), b.text.end(), kLinks), end; it != end; ++it) {
      const std::string library = (*it)[2];
      const auto own = folderOfLibrary.find(library);
      // A target not declared with storybook_library, such as an executable, is judged by the
      // folder of its build file.
      const std::string from = own != folderOfLibrary.end() ? own->second : b.folder;
      std::istringstream words((*it)[3].str());
      for (std::string word; words >> word;) {
        const auto linked = folderOfLibrary.find(word);
        if (linked == folderOfLibrary.end()) continue;  // outside libraries, keywords
        std::string why;
        if (!MayUse(from, linked->second, &why))
          found.push_back(b.path + ": " + library + " links " + word + " (" + linked->second + "): " + why);
      }
    }
  }
  return found;
}

}  // namespace layout
