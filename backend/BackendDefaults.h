#pragma once
// The one place that holds the default base addresses of the backend's host roles. Each is copied into a
// setting of ServerConnectionController, which the scene or the player's settings file may override.
#include <cstdint>
#include <string_view>

namespace velmora::backend_defaults {

// Target of every fallback and direct target of the account, activity and view-exit calls.
inline constexpr std::string_view kFixedBackendHost = "https://api.velmora.example";
// Plain HTTP with an explicit port: first target of user creation and the gender update.
inline constexpr std::string_view kLegacyHost = "http://legacy.velmora.example:8080";
// Promoted-apps list and its show and click events.
inline constexpr std::string_view kAdsHost = "https://ads.velmora.example";
// The mobile-number service; each of its routes is appended to it.
inline constexpr std::string_view kMobileNumberService = "https://mobile.velmora.example";
// The menu's app version when no menu is connected.
inline constexpr int32_t kMenuAppVersion = 45;

}  // namespace velmora::backend_defaults
