/*
 * Stateless divisibility tests that turn a running scene-change count into a yes or no.
 */
#include "ads/InterstitialSchedule.h"

#include <cstdint>

namespace advertising {

bool VideoInterstitialDue(int count, int n, bool oneAfterAnother) {
  if (n <= 0 || count <= 0 || count % n != 0) return false;
  // With n 15, count 30 gives 2, even, so no video; 45 gives 3, so one is due.
  return !oneAfterAnother || (count / n) % 2 == 1;
}

bool FullScreenInterstitialDue(int count, int n, int rate, bool oneAfterAnother) {
  // Widened first, since doubling a large n could overflow int.
  const int64_t period = oneAfterAnother ? int64_t{2} * n : rate;
  return period > 0 && count > 0 && count % period == 0;
}

}  // namespace advertising
