// Network reachability: whether the device has a link that could carry
// traffic, not whether the internet answers. No request is ever sent, so a
// device on a local network without internet access counts as reachable.
//
// The three answers mirror what mobile engines report. The probe looks at the
// network interfaces (getifaddrs): an interface that is up, running, not the
// loopback and holds an IPv4 or IPv6 address is a link. Mobile broadband links
// (names containing "rmnet" or "ccmni", or starting with "wwan") count as
// carrier data; any other link as local area network, which wins when both
// exist (phones prefer Wi-Fi too).
//
// Tests and scenarios must not depend on the machine's network: they set an
// override, which every read then returns until it is cleared. The scenario
// runner maps "reachable": true to ReachableViaLocalAreaNetwork and false to
// NotReachable.
//
// Main thread only. A read costs one getifaddrs call (no caching: the game
// reads it once per video end or retry press, and a cached answer would hide a
// connection that came back).
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace afus {

enum class Reachability {
    NotReachable,
    ReachableViaCarrierData,
    ReachableViaLocalAreaNetwork,
};

// "not reachable", "carrier data", "local area network"
const char* reachability_name(Reachability reachability);

inline bool is_reachable(Reachability reachability) { return reachability != Reachability::NotReachable; }

// The override when one is set, else the probe.
Reachability network_reachability();

// The real probe, ignoring any override. A failing getifaddrs logs one warning
// and reports NotReachable.
Reachability probe_network_reachability();

// std::nullopt goes back to the real probe.
void set_reachability_override(std::optional<Reachability> reachability);
std::optional<Reachability> reachability_override();

// One interface address as the probe sees it; the probe's rule lives here so
// that it can be tried on made-up interface lists.
struct NetworkInterfaceState {
    std::string_view name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool has_ip_address = false;  // IPv4 or IPv6
};

Reachability reachability_of_interfaces(std::span<const NetworkInterfaceState> interfaces);

}  // namespace afus
