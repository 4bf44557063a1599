#pragma once
// A toast service for tests: keeps every toast shown, in order.
#include <string>
#include <vector>

#include "platform/toast/ToastService.h"

namespace platform {

class RecordingToast final : public ToastService {
 public:
  struct Entry {
    std::string text;
    ToastDuration duration;
  };

  void Show(const std::string& text, ToastDuration duration) override { shown.push_back({text, duration}); }

  std::vector<Entry> shown;
};

}  // namespace platform
