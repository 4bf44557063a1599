#pragma once
// Analytics events of the messages and cartoons; skipped while the facade does not exist (it drops them
// itself until it is ready).
#include <string>

#include "shell/AnalyticsManager.h"

namespace cartoon_events {

inline void Send(const std::string& name) {
  if (shell::AnalyticsManager* facade = shell::AnalyticsManager::instance.get().get()) facade->SendEvent(name);
}

}  // namespace cartoon_events
