#pragma once
// The player's public command line. Scripts outside the repository rely on it: keep options and their
// meaning stable, and keep HelpText() and README.md in step with ParseCommandLine.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Result.h"

namespace storybook {

struct PlayerOptions {
  bool help = false;
  bool headless = false;
  bool offscreen = false;  // draw into memory even when a display is there
  std::optional<std::filesystem::path> screenshotsDir;  // where the script's screenshots go
  std::filesystem::path dataDir;    // ~/.local/share/storybook unless given
  std::filesystem::path assetsDir;  // the repository's assets/ unless given
  std::optional<std::filesystem::path> settingsFile;     // the last --settings
  std::vector<std::filesystem::path> settingsFiles;      // every --settings, applied in this order
  std::optional<std::filesystem::path> hostsFile;
  std::optional<std::string> startScene;  // a name or a build index, checked against the build list later
  std::optional<double> quitAfter;        // seconds of game time
  std::optional<double> fixedDt;          // seconds per frame on the virtual clock
  std::optional<uint64_t> seed;
  std::optional<std::chrono::system_clock::time_point> clock;
  std::optional<std::filesystem::path> scriptFile;
  std::optional<std::filesystem::path> eventsFile;
  std::optional<std::filesystem::path> logFile;
};

// The options, or what was wrong with them.
Result<PlayerOptions> ParseCommandLine(int argc, const char* const* argv);
std::string HelpText();

// "2024-03-20", "2024-03-20T18:30:00Z", "2024-03-20T22:00:00+03:30" (seconds and a fraction optional).
// A time of day needs a zone, so a run never depends on the machine's.
std::optional<std::chrono::system_clock::time_point> ParseIsoInstant(std::string_view text);

}  // namespace storybook
