#pragma once
// The app as the backend describes it, the grades with their categories, and the group the base-data call
// hands back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appstate/User.h"

namespace velmora {

struct App {
  std::optional<std::string> ID;
  std::optional<std::string> Version;
  int32_t ForceVersion = 0;
  std::optional<std::string> Title;
  std::vector<std::string> CustomTitles;
};

struct Base {
  std::optional<std::string> Grade;
  std::vector<std::string> Categories;
};

struct AppBaseUser {
  velmora::App App;
  std::vector<Base> Bases;
  velmora::User User;
};

}  // namespace velmora
