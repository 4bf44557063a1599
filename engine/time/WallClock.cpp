/*
 * Tells the date and time, falling back to the system clock when there is no current engine or it
 * has no fixed start.
 */
#include "engine/time/WallClock.h"

#include "engine/Engine.h"
#include "engine/time/TimeState.h"

namespace engine {

std::chrono::system_clock::time_point WallClock::Now() {
  const Engine* engine = Engine::TryCurrent();
  if (!engine || !engine->wallClockStart()) return std::chrono::system_clock::now();
  const auto since = std::chrono::nanoseconds(engine->time().unscaledTimeNs);
  // The system clock may tick coarser than nanoseconds; the cast drops the remainder.
  return *engine->wallClockStart() + std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
}

}  // namespace engine
