// The download's cache text: the compact copy is taken only where it is byte for byte what printing the
// parsed text gives, and the cache text is always that printed text (or none, for text that is not JSON).
#include <cstdlib>

#include "engine/json/Json.h"
#include "fuzz/support/FuzzSupport.h"
#include "hub/GameDataDownload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::AsText(data, size);
  const std::optional<boost::json::value> tree = engine::json::Parse(text);
  const std::optional<std::string> printed =
      tree ? std::optional<std::string>(engine::json::Serialize(*tree, engine::json::Numbers::KeepFractions))
           : std::nullopt;
  if (const std::optional<std::string> compact = velmora::CompactWhenPrinterForm(text); compact && compact != printed)
    std::abort();
  if (velmora::PrintedGameDataText(text) != printed) std::abort();
  return 0;
}
