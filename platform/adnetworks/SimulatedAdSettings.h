#pragma once
// How the simulated ad networks answer: per network and ad kind, the answer to a request, how a shown ad
// ends, the answer's delay and the length of the placeholder's countdown.
//
// As a settings file (every key optional; unknown keys refused):
//   {"autoClose": true,
//    "tapsell": {"video": {"answer": "fill", "ending": "skipped", "delay": 0.5, "seconds": 5},
//                "fullScreen": {...}, "banner": {...}, "zones": {"<zone id>": "fullScreen"}},
//    "deema": {...}, "adivery": {...}}
// answer: "fill", "noAd", "error", "noNetwork", "expiring"; ending: "completed", "skipped".
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class AdNetwork { Tapsell, Deema, Adivery };
enum class AdKind { Video, FullScreen, Banner };

enum class SimulatedAnswer { Fill, NoAd, Error, NoNetwork, Expiring };
// Completed: the close control comes when the countdown ends and closing then counts as watched. Skipped:
// the close control is there at once; closing before the end counts as skipped.
enum class SimulatedEnding { Completed, Skipped };

struct SimulatedAdBehaviour {
  SimulatedAnswer answer = SimulatedAnswer::Fill;
  SimulatedEnding ending = SimulatedEnding::Completed;
  double delaySeconds = 0.5;  // unscaled seconds before the network answers
  double adSeconds = 5.0;     // the placeholder's countdown
};

struct SimulatedAdSettings {
  std::array<std::array<SimulatedAdBehaviour, 3>, 3> behaviours{};  // [network][kind]
  // The placeholder closes itself: when its countdown ends (completed), or half way (skipped). For headless
  // runs, where no one presses the close control.
  bool autoClose = false;
  // Tapsell zones are not told apart by their calls; zones listed here take that kind, others are videos
  // unless shown with the back button allowed (as full-screen ads are).
  std::map<std::string, AdKind, std::less<>> tapsellZoneKinds;

  SimulatedAdBehaviour& For(AdNetwork network, AdKind kind) {
    return behaviours[static_cast<size_t>(network)][static_cast<size_t>(kind)];
  }
  const SimulatedAdBehaviour& For(AdNetwork network, AdKind kind) const {
    return behaviours[static_cast<size_t>(network)][static_cast<size_t>(kind)];
  }
};

inline constexpr size_t kMaxSimulatedAdSettingsBytes = 64 * 1024;
inline constexpr double kMaxSimulatedAdSeconds = 600.0;

// Absent, with the reason in *error, for text that is too long, not JSON, or holds an unknown key, a wrong
// type or a value out of range (delays and countdowns from 0 to 600 s).
std::optional<SimulatedAdSettings> ReadSimulatedAdSettings(std::string_view json, std::string* error = nullptr);

std::string_view AdNetworkName(AdNetwork network);
std::string_view AdKindName(AdKind kind);

}  // namespace platform
