#pragma once
// The signed-in user and the activities the user has finished. Plain data: absent texts are std::nullopt,
// numbers 0 and flags false until a merge sets them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct UserActivity {
  int32_t ActivityID = 0;
  int32_t TargetStars = 0;
  int32_t GainedStars = 0;
  int32_t LevelId = 0;
  int32_t Grade = 0;
  int32_t Category = 0;
};

struct User {
  std::optional<std::string> UserID;
  std::optional<std::string> DeviceID;
  std::optional<std::string> GoogleID;
  std::optional<std::string> Username;
  std::optional<std::string> Mail;
  // Held in memory only; never logged.
  std::optional<std::string> Pass;
  int32_t Level = 0;
  int32_t TotalStar = 0;
  bool IsNew = false;
  int32_t Gender = 0;
  bool CheatMode = false;
  bool DebugMode = false;
  std::vector<UserActivity> UserActivities;
};

}  // namespace velmora
