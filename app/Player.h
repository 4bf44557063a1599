#pragma once
// The storybook program: reads the command line, settings and script, starts the engine with the real
// network and the desktop services, and runs frames until the app quits, the script ends it, the game-time
// limit is reached or a stop signal comes.
namespace storybook {

inline constexpr int kExitOk = 0;
inline constexpr int kExitScriptFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoWindowModule = 3;

int RunPlayer(int argc, const char* const* argv);

}  // namespace storybook
