/*
 * Logs each page opening and closing and ignores the options, which the base keeps for
 * currentOptions().
 */
#include "platform/browser/DesktopBrowser.h"

#include "engine/core/Log.h"

namespace platform {

void DesktopBrowser::ShowPage(const std::string& address, const BrowserOptions&) {
  engine::Debug::Log("In-app browser opens " + address);
}

void DesktopBrowser::HidePage() { engine::Debug::Log("In-app browser closed"); }

}  // namespace platform
