// The network-weights text (stored from the ads host's answer) and the choice of a video network from it.
#include <cstdlib>

#include "ads/AdsWeight.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const advertising::AdsWeights w = advertising::ParseAdsWeight(fuzz::AsText(data, size));
  for (int v : {w.tapsell, w.deema, w.adivery})
    if (v < 0 || v > 9) std::abort();  // one digit each
  for (int mask = 0; mask < 8; ++mask) {
    const advertising::NetworkSwitches on{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0};
    for (int r = 0; r < (w.total() > 0 ? w.total() : 1); ++r) (void)advertising::ChooseVideoNetwork(on, w, r);
  }
  return 0;
}
