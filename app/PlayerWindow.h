#pragma once
// The player's window: opened unless the run is headless (offscreen when asked or when no display can be
// opened), with the desktop toast and the in-app browser's page card as its overlays. The window is a module,
// loaded only by a run that opens one.
#include <memory>

#include "app/CommandLine.h"
#include "app/Result.h"
#include "window/WindowModule.h"

namespace storybook {

// The window module's entry point, null for a headless run (which never loads it); a failure, naming every
// place looked in, when the module cannot be loaded.
Result<window::OpenPlayerWindowFn> LoadWindowModule(const PlayerOptions& options);

// Null when `open` is (a headless run); a failure when not even an offscreen picture can be made.
Result<std::unique_ptr<window::PlayerWindow>> OpenPlayerWindow(window::OpenPlayerWindowFn open, const PlayerOptions& options);

// Reads the current toast and open page from the platform services; the card's close control and the back
// key go to the desktop browser as a person's would.
window::WindowOverlays DesktopOverlays();

}  // namespace storybook
