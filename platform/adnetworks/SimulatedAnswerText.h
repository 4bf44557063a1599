#pragma once
// The failure texts the simulated networks give for each answer.
#include <string>

#include "platform/adnetworks/SimulatedAdSettings.h"

namespace platform {

inline std::string SimulatedFailureText(SimulatedAnswer answer) {
  switch (answer) {
    case SimulatedAnswer::Fill: return "";
    case SimulatedAnswer::NoAd: return "no ad available";
    case SimulatedAnswer::Error: return "simulated error";
    case SimulatedAnswer::NoNetwork: return "no network connection";
    case SimulatedAnswer::Expiring: return "ad expired";
  }
  return "simulated error";
}

}  // namespace platform
