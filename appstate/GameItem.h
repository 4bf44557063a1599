#pragma once
// A web game of a category, and one row of the level table.
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

struct GameItem {
  int32_t id = 0;
  std::optional<std::string> title;
  std::optional<std::string> url;
  std::optional<std::string> icon;
  std::optional<std::string> thumbnail;
  std::optional<std::string> description;
  bool isLandscape = false;
  int32_t targetstar = 0;
  int32_t level = 0;
};

struct LevelStar {
  int32_t Level = 0;
  int32_t Star = 0;
};

}  // namespace velmora
