/*
 * Logs each toast and, while an engine runs, keeps the latest with its end time. Expiry is judged
 * only when Current is asked, so no timer is needed.
 */
#include "platform/toast/DesktopToast.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/TimeState.h"

namespace platform {

void DesktopToast::Show(const std::string& text, ToastDuration duration) {
  engine::Debug::Log(std::string(duration == ToastDuration::Long ? "Toast (long): " : "Toast (short): ") + text);
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!e) {
    current_.reset();  // no clock to time it by, so nothing to draw
    return;
  }
  shownAtNs_ = e->time().unscaledTimeNs;
  // A long toast shown at 10 s ends at 13.5 s; Current already returns nothing at exactly that
  // instant.
  untilNs_ = shownAtNs_ + std::llround(ToastSeconds(duration) * 1e9);
  current_ = ShownToast{text, duration, static_cast<double>(shownAtNs_) * 1e-9};
}

std::optional<ShownToast> DesktopToast::Current() const {
  const engine::Engine* e = engine::Engine::TryCurrent();
  if (!current_ || !e) return std::nullopt;
  if (e->time().unscaledTimeNs >= untilNs_) return std::nullopt;
  return current_;
}

}  // namespace platform
