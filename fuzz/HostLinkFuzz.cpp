// The host-link file, read as the menu reads it, and the hub host chosen from it for either link fetch and
// every draw.
#include <cstdlib>

#include "fuzz/support/FuzzSupport.h"
#include "hub/HostLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::AsText(data, size);
  if (text.size() > velmora::kMaxHostLinkBytes) return 0;  // the download refuses a longer file
  const std::optional<std::vector<std::string>> fields = velmora::ParseHostLink(text);
  if (!fields) return 0;
  if (fields->size() < 3) std::abort();
  for (int fetch : {0, 1})
    for (int draw : {0, 1, 49, 50, 98, 99}) {
      const std::string host = velmora::ChooseHubHost(*fields, fetch, [draw] { return draw; });
      if (host != (*fields)[0] && host != (*fields)[1]) std::abort();
    }
  return 0;
}
