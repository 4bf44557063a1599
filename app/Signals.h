#pragma once
// SIGINT and SIGTERM end the player cleanly: the handler only sets a flag, which the main loop reads once
// a frame and then shuts the engine down in order (prefs saved, objects destroyed).
namespace storybook {

void InstallStopSignals();
// The signal that asked to stop, or 0.
int StopSignalReceived();

}  // namespace storybook
