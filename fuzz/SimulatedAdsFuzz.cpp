// The `adnetworks.simulated` setting as the player reads it: refused exactly when it says why.
#include <cstdlib>

#include "fuzz/support/FuzzSupport.h"
#include "platform/adnetworks/SimulatedAdSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::string error;
  const std::optional<platform::SimulatedAdSettings> read = platform::ReadSimulatedAdSettings(fuzz::AsText(data, size), &error);
  if (read.has_value() == !error.empty()) std::abort();
  return 0;
}
