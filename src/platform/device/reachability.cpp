/*
 * Lists the machine's interface addresses, reduces each to a few flags, and classifies the list as
 * no link, carrier data or local area network. network_reachability() lets an override answer
 * before the probe runs. The classification is a pure function of the list it is given and touches
 * neither the system nor the override.
 */
#include "platform/device/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace afus {
namespace {

std::optional<Reachability>& override_value() {
    static std::optional<Reachability> value;
    return value;
}

// Modem links: Qualcomm and MediaTek phones, and Linux mobile broadband.
// Android's IPv4-over-IPv6 interface ("v4-rmnet_data0") contains the name too.
bool is_carrier_link(std::string_view name) {
    return name.find("rmnet") != std::string_view::npos || name.find("ccmni") != std::string_view::npos ||
           name.starts_with("wwan");
}

}  // namespace

const char* reachability_name(Reachability reachability) {
    switch (reachability) {
        case Reachability::NotReachable: return "not reachable";
        case Reachability::ReachableViaCarrierData: return "carrier data";
        case Reachability::ReachableViaLocalAreaNetwork: return "local area network";
    }
    return "not reachable";
}

Reachability reachability_of_interfaces(std::span<const NetworkInterfaceState> interfaces) {
    Reachability best = Reachability::NotReachable;
    for (const NetworkInterfaceState& i : interfaces) {
        // One entry must pass all four tests by itself. An interface listed three times, as link
        // layer, IPv4 and IPv6, fails here for the first and counts through the others.
        if (!i.up || !i.running || i.loopback || !i.has_ip_address) continue;
        // A local link settles the answer at once, while a carrier link is only remembered, so the
        // order of the list does not matter: "wwan0" then "eth0" gives the local area network, as
        // does the reverse.
        if (!is_carrier_link(i.name)) return Reachability::ReachableViaLocalAreaNetwork;
        best = Reachability::ReachableViaCarrierData;
    }
    return best;
}

Reachability probe_network_reachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log_warning(std::string("reachability: cannot list network interfaces: ") + std::strerror(errno) +
                    "; reporting not reachable");
        return Reachability::NotReachable;
    }
    // getifaddrs gives one entry per address (plus link-layer entries without
    // an IP address), so an interface appears once per address it holds.
    std::vector<NetworkInterfaceState> interfaces;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // ifa_addr may be null for an interface without an address; AF_UNSPEC then makes
        // has_ip_address false.
        const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
        interfaces.push_back({
            .name = a->ifa_name ? std::string_view(a->ifa_name) : std::string_view(),
            .up = (a->ifa_flags & IFF_UP) != 0,
            .running = (a->ifa_flags & IFF_RUNNING) != 0,
            .loopback = (a->ifa_flags & IFF_LOOPBACK) != 0,
            .has_ip_address = family == AF_INET || family == AF_INET6,
        });
    }
    const Reachability result = reachability_of_interfaces(interfaces);
    freeifaddrs(list);  // after the classification: the names point into the list
    return result;
}

Reachability network_reachability() {
    // Tests that an override exists, not its value, so an override of NotReachable also keeps the
    // probe from running.
    if (override_value()) return *override_value();
    return probe_network_reachability();
}

void set_reachability_override(std::optional<Reachability> reachability) { override_value() = reachability; }

std::optional<Reachability> reachability_override() { return override_value(); }

}  // namespace afus
