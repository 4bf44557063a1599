#pragma once
// Runs app code that the engine calls back (timers, completions, posted work); an exception ends up in the
// log instead of unwinding through the frame. True when it returned normally.
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

template <class F>
bool RunGuarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in ") + what + ": " + e.what());
  } catch (...) {
    Debug::LogError(std::string("Exception in ") + what);
  }
  return false;
}

}  // namespace engine
