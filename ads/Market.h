#pragma once
// The store the app is published in; it enters the cross-promotion list path as its number and chooses the
// store-link scheme of the promotions.
#include <cstdint>

namespace CrossAd {

enum class Market : int32_t { Bazaar = 0, Myket = 1, Googleplay = 2, gamedistribution = 3, yandex = 4 };

}  // namespace CrossAd
