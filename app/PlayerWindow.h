#pragma once
// The player's window: opened unless the run is headless (offscreen when asked or when no display can be
// opened), with the desktop toast and the in-app browser's page card as its overlays.
#include <memory>

#include "app/CommandLine.h"
#include "app/Result.h"
#include "window/WindowHost.h"

namespace storybook {

// Null for a headless run; a failure when not even an offscreen picture can be made.
Result<std::unique_ptr<window::WindowHost>> OpenPlayerWindow(const PlayerOptions& options);

// Reads the current toast and open page from the platform services; the card's close control and the back
// key go to the desktop browser as a person's would.
window::WindowOverlays DesktopOverlays();

}  // namespace storybook
