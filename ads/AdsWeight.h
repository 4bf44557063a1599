#pragma once
// The network weights ("adsWeight", three digits for Tapsell, Deema and Adivery) and the choice of the
// network that plays a video.
#include <string_view>

namespace advertising {

inline constexpr std::string_view kDefaultAdsWeight = "111";

struct AdsWeights {
  int tapsell = 1;
  int deema = 1;
  int adivery = 1;
  int total() const { return tapsell + deema + adivery; }
  friend bool operator==(const AdsWeights&, const AdsWeights&) = default;
};

// The first three digits of the text; "111" when the text is not a whole number (32 bits; spaces may
// follow it), is shorter than three characters, or does not start with three digits.
AdsWeights ParseAdsWeight(std::string_view text);

enum class VideoNetwork { None, Tapsell, Deema, Adivery };

struct NetworkSwitches {
  bool tapsell = false;
  bool deema = false;
  bool adivery = false;
};

// r is the draw, 0 <= r < total (0 when the total is 0). The thresholds stay at a and a + b whatever is
// switched off, so a switched-off network's share goes to its neighbour.
VideoNetwork ChooseVideoNetwork(NetworkSwitches on, AdsWeights w, int r);

}  // namespace advertising
