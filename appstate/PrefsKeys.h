#pragma once
// Keys of the values the hub keeps in the persistent store.
#include <string_view>

namespace velmora::prefs_keys {

inline constexpr std::string_view kJwtToken = "jwt_token";
inline constexpr std::string_view kUnsentActivityResults = "unsent_activity_results";
inline constexpr std::string_view kUserStar = "orvanta_userstar";
inline constexpr std::string_view kUserId = "orvanta_userid";
inline constexpr std::string_view kGameDataJsonVersion = "GameDataJsonVersion";
inline constexpr std::string_view kFirstOpenDate = "first_open_date";
inline constexpr std::string_view kVote = "Vote";

}  // namespace velmora::prefs_keys
