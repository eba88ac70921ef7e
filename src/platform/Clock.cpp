/*
 * Supplies UTC time from the system clock or from a start moment plus elapsed seconds, and judges
 * reachability by scanning the network interfaces.
 */
#include "platform/Clock.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform {

UtcTime SystemClock::UtcNow() const {
  return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

UtcTime StartedClock::UtcNow() const {
  const auto elapsed = std::chrono::duration<double>(elapsedSeconds_());
  // Rounds the whole elapsed time on each call, so rounding errors do not add up: 1/60 s is
  // 166666.67 ticks and becomes 166667.
  return start_ + std::chrono::round<Ticks>(elapsed);
}

namespace {

bool IsUsableInterface(const ifaddrs& entry) {
  // getifaddrs may list an interface without an address.
  if (!entry.ifa_addr) return false;
  const int family = entry.ifa_addr->sa_family;
  if (family != AF_INET && family != AF_INET6) return false;
  const unsigned flags = entry.ifa_flags;
  return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

}  // namespace

NetworkReachability InterfaceReachability::Reachability() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool found = false;
  for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) found = IsUsableInterface(*entry);
  // The entries belong to this list, so it is freed only after the scan.
  freeifaddrs(list);
  return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

Device::Device()
    : clock_(std::make_unique<SystemClock>()), reachability_(std::make_unique<InterfaceReachability>()) {}

}  // namespace platform
