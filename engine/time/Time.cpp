/*
 * Each call reads the current engine's nanosecond clocks afresh and turns them into seconds, while
 * the time scale goes through the engine's own getter and setter.
 */
#include "engine/time/Time.h"

#include "engine/Engine.h"
#include "engine/time/TimeState.h"

namespace engine {
namespace {
const TimeState& State() { return Engine::Current().time(); }
constexpr double kNs = 1e-9;
}  // namespace

float Time::deltaTime() { return static_cast<float>(static_cast<double>(State().deltaNs) * kNs); }
// Totals stay in double: near 100,000 s a float could only step by about 0.008 s.
double Time::time() { return static_cast<double>(State().timeNs) * kNs; }
float Time::unscaledDeltaTime() { return static_cast<float>(static_cast<double>(State().unscaledDeltaNs) * kNs); }
double Time::unscaledTime() { return static_cast<double>(State().unscaledTimeNs) * kNs; }
int64_t Time::frameCount() { return State().frameCount; }
float Time::timeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }

}  // namespace engine
