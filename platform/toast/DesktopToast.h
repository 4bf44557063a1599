#pragma once
// Toasts on a desktop: a log line, and the toast on screen kept for the window to draw as an overlay.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/toast/ToastService.h"

namespace platform {

struct ShownToast {
  std::string text;
  ToastDuration duration = ToastDuration::Short;
  double shownAt = 0;  // unscaled engine time, seconds
};

class DesktopToast final : public ToastService {
 public:
  // A new toast replaces the one on screen.
  void Show(const std::string& text, ToastDuration duration) override;
  // The toast still on screen at the running engine's unscaled time, if any.
  std::optional<ShownToast> Current() const;

 private:
  std::optional<ShownToast> current_;
  int64_t shownAtNs_ = 0;
  int64_t untilNs_ = 0;  // exact frame arithmetic, free of rounding at the boundary
};

}  // namespace platform
