/*
 * Stateless integer arithmetic; arguments are not range-checked.
 */
#include "ads/QuadPagerLayout.h"

namespace advertising::quad_layout {

int32_t PageCount(int32_t n) {
  if (n < 7) return 1;
  return 1 + (n - kFirstPageIcons + kPageIcons - 1) / kPageIcons;
}

// Page 2, index 0 gives 0 + 18 - 12 = 6, the first total after page 1's 0 to 5.
int32_t TotalIndex(int32_t page, int32_t index) { return page <= 1 ? index : index + kPageIcons * page - 12; }

int32_t ItemPlaces(int32_t n, int32_t pages) { return pages == 1 ? n : kPageIcons * pages - 3; }

int32_t PageOfTotal(int32_t total) {
  return total < kFirstPageIcons ? 1 : 2 + (total - kFirstPageIcons) / kPageIcons;
}

}  // namespace advertising::quad_layout
