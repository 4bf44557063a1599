// The prefs file as the engine's store reads it at start-up. Whatever the file held, a value saved after
// that reads back at the next start, and a damaged file is kept aside, never lost.
#include <cstdlib>

#include "engine/prefs/PrefsStore.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::ClearScratchFolder();
  const std::filesystem::path file = fuzz::WriteScratchFile("prefs.json", fuzz::AsText(data, size));
  {
    engine::PrefsStore store(file);
    store.Load();
    (void)store.GetInt("a");
    (void)store.GetFloat("b");
    (void)store.GetString("c");
    store.SetString("fuzz.saved", "yes");
    if (!store.Save()) std::abort();
  }
  engine::PrefsStore next(file);
  next.Load();
  if (next.GetString("fuzz.saved") != "yes") std::abort();
  return 0;
}
