// The player's --settings and --hosts files over the built-in defaults of assets/settings/, read and
// resolved as the player does.
#include <cstdlib>

#include "app/Settings.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  static const storybook::Settings defaults = [] {
    storybook::Settings s;
    if (!s.LoadDefaults(std::filesystem::path(STORYBOOK_SOURCE_DIR) / "assets" / "settings")) std::abort();
    return s;
  }();
  const std::filesystem::path file = fuzz::WriteScratchFile("settings.json", fuzz::AsText(data, size));
  {
    storybook::Settings s = defaults;
    if (s.Override(file)) (void)s.Resolve();
  }
  {
    storybook::Settings s = defaults;
    if (s.ApplyHosts(file)) (void)s.Resolve();
  }
  return 0;
}
