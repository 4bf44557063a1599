#pragma once
// Whether the machine has a network link, judged from its interfaces.
#include <string>
#include <vector>

#include "platform/system/SystemService.h"

namespace platform {

enum class InterfaceFamily { IPv4, IPv6, Other };

// One address of one interface, as getifaddrs lists them.
struct InterfaceAddress {
  std::string name;
  InterfaceFamily family = InterfaceFamily::Other;
  bool up = false;
  bool running = false;
  bool loopback = false;
};

// ReachableViaLocalAreaNetwork when some non-loopback interface is up and running with an IP address.
NetworkReachability ReachabilityOf(const std::vector<InterfaceAddress>& addresses);
// The machine's interface addresses; empty (and logged) when they cannot be read.
std::vector<InterfaceAddress> ListInterfaceAddresses();

}  // namespace platform
