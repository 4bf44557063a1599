/*
 * Matches a name against the app's own data files without regard to case, so "Device-ID" counts
 * too.
 */
#include "hub/CacheFiles.h"

#include <algorithm>
#include <cctype>

#include "appstate/GameDataFile.h"

namespace velmora {

bool IsAppFileName(std::string_view name) {
  auto same = [&](std::string_view own) {
    // Sizes come first because std::equal would read past a shorter own.
    return name.size() == own.size() && std::equal(name.begin(), name.end(), own.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  return same(kGameDataCacheFileName) || same("device-id");
}

}  // namespace velmora
