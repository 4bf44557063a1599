#pragma once
// The product's folder order, read from the tree itself: which folder may include and link which.
#include <filesystem>
#include <string>
#include <vector>

namespace layout {

// Lowest first. A folder may include and link its own files and those of lower steps; two folders on one step
// stay apart. The content server stands apart from all of them.
inline const std::vector<std::vector<std::string>> kOrder = {
    {"engine"}, {"platform", "window"}, {"shell"}, {"appstate"}, {"backend"}, {"ads"},
    {"hub"},    {"cartoons"},           {"story"}, {"app"},
};
inline const std::string kApart = "server";

// Whether code in folder `from` may include or link folder `to`; the reason when it may not.
bool MayUse(const std::string& from, const std::string& to, std::string* why);

// Every include in the product's C++ files against the order, as "file:line: message".
std::vector<std::string> IncludeViolations(const std::filesystem::path& root);

// Every product library's links (the build files' storybook_library and target_link_libraries) against the
// order, as "build file: message".
std::vector<std::string> LinkViolations(const std::filesystem::path& root);

}  // namespace layout
