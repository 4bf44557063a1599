/*
 * Logs an address, cut to 2048 bytes, where it would be opened.
 */
#include "app/HeadlessSystem.h"

#include "engine/core/Log.h"

namespace storybook {

void HeadlessSystem::OpenURL(const std::string& address) {
  engine::Debug::Log("Headless: not opening " + address.substr(0, 2048));
}

}  // namespace storybook
