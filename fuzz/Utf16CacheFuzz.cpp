// The UTF-16 decoding of the game-data cache file, both the menu's strict reader and the backend client's
// lenient one, and the cache file read from disk. What the strict reader accepts encodes back to the same
// bytes.
#include <cstdlib>

#include "backend/GameDataCache.h"
#include "fuzz/support/FuzzSupport.h"
#include "hub/GameDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view bytes = fuzz::AsText(data, size);
  if (std::optional<std::string> text = velmora::DecodeUtf16Le(bytes))
    if (velmora::EncodeUtf16Le(*text) != bytes) std::abort();
  (void)velmora::Utf16LeToUtf8(bytes);
  const std::filesystem::path file = fuzz::WriteScratchFile("GameDataJson.txt", bytes);
  (void)velmora::ReadGameDataCache(file);
  (void)velmora::ReadUtf16LeFile(file.string());
  return 0;
}
