/*
 * Lists the interface addresses through getifaddrs and reduces them to a yes or no on a usable
 * link. The decision is kept apart from the listing, so it can be run on made-up addresses.
 */
#include "platform/system/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace platform {

// One matching entry is enough; an empty list, as after a failed listing, means NotReachable.
NetworkReachability ReachabilityOf(const std::vector<InterfaceAddress>& addresses) {
  for (const auto& a : addresses)
    if (a.up && a.running && !a.loopback && a.family != InterfaceFamily::Other)
      return NetworkReachability::ReachableViaLocalAreaNetwork;
  return NetworkReachability::NotReachable;
}

std::vector<InterfaceAddress> ListInterfaceAddresses() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) {
    engine::Debug::LogWarning(std::string("Cannot list network interfaces: ") + std::strerror(errno));
    return {};
  }
  std::vector<InterfaceAddress> out;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    InterfaceAddress a;
    a.name = i->ifa_name ? i->ifa_name : "";
    // An interface entry may carry no address; its family then stays Other and ReachabilityOf
    // passes over it.
    if (i->ifa_addr) {
      if (i->ifa_addr->sa_family == AF_INET) a.family = InterfaceFamily::IPv4;
      else if (i->ifa_addr->sa_family == AF_INET6) a.family = InterfaceFamily::IPv6;
    }
    a.up = (i->ifa_flags & IFF_UP) != 0;
    a.running = (i->ifa_flags & IFF_RUNNING) != 0;
    a.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
    out.push_back(std::move(a));
  }
  ::freeifaddrs(list);
  return out;
}

}  // namespace platform
