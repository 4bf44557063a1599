#pragma once
// Short notices shown over the app for a moment.
#include <string>

namespace platform {

enum class ToastDuration { Short, Long };

// How long a toast stays on screen, in unscaled seconds.
constexpr double ToastSeconds(ToastDuration d) { return d == ToastDuration::Long ? 3.5 : 2.0; }

class ToastService {
 public:
  virtual ~ToastService() = default;
  virtual void Show(const std::string& text, ToastDuration duration) = 0;
};

}  // namespace platform
