#pragma once
// Scene flag strings: one character per build index, "1" shows an ad kind in that scene. An index the
// string does not reach hides the kind.
#include <string_view>

namespace advertising {

inline bool SceneFlagOn(std::string_view flags, int buildIndex) {
  return buildIndex >= 0 && static_cast<size_t>(buildIndex) < flags.size() && flags[buildIndex] == '1';
}

}  // namespace advertising
