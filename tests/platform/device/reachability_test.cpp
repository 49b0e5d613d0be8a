// Reachability: the interface rule on made-up lists, the override that tests
// and scenarios rely on, and the real probe on this machine.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/reachability.h"

namespace afus {
namespace {

// Leaves no override behind for the next test.
struct ReachabilityTest : ::testing::Test {
    void TearDown() override { set_reachability_override(std::nullopt); }
};

// Makes an interface that meets every condition for being usable. The tests then spoil one flag at
// a time, so each refusal has a single cause. The name is only viewed, so its text must outlive
// the result, as the literals here do.
NetworkInterfaceState link(std::string_view name) {
    return {.name = name, .up = true, .running = true, .loopback = false, .has_ip_address = true};
}

TEST_F(ReachabilityTest, InterfacesDecideTheAnswer) {
    NetworkInterfaceState loopback = link("lo");
    loopback.loopback = true;
    NetworkInterfaceState down = link("eth0");
    down.up = false;
    NetworkInterfaceState no_carrier = link("wlan0");  // up, cable or radio not connected
    no_carrier.running = false;
    // Stands for an entry that is up and running but carries no IP address; such an entry must not
    // count as a connection.
    NetworkInterfaceState link_layer_only = link("eth1");
    link_layer_only.has_ip_address = false;

    struct Case {
        const char* what;
        std::vector<NetworkInterfaceState> interfaces;
        Reachability expected;
    };
    // Usable links differ only by name: the rmnet, v4-rmnet, wwan and ccmni names count as carrier
    // data, eth and wlan as local network. In the last case the carrier link comes first and the
    // local one still wins, so the first match does not settle it. The eth1 case lists one
    // interface twice, and the entry without an address must not hide the one that has it.
    const Case cases[] = {
        {"no interfaces", {}, Reachability::NotReachable},
        {"loopback only", {loopback}, Reachability::NotReachable},
        {"down, not running, no address",
         {loopback, down, no_carrier, link_layer_only},
         Reachability::NotReachable},
        {"one wired link", {loopback, link("eth0")}, Reachability::ReachableViaLocalAreaNetwork},
        {"an address after a link-layer entry", {link_layer_only, link("eth1")},
         Reachability::ReachableViaLocalAreaNetwork},
        {"phone on mobile data", {loopback, link("rmnet_data0")}, Reachability::ReachableViaCarrierData},
        {"464 translation over mobile data", {link("v4-rmnet_data0")}, Reachability::ReachableViaCarrierData},
        {"modem", {link("wwan0")}, Reachability::ReachableViaCarrierData},
        {"Wi-Fi wins over mobile data", {link("ccmni0"), link("wlan0")},
         Reachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachability_of_interfaces(c.interfaces), c.expected) << c.what;
}

TEST_F(ReachabilityTest, OverrideAnswersUntilCleared) {
    // All three answers are tried, so at least two of them differ from this machine's real state
    // and cannot match by chance.
    for (Reachability r : {Reachability::NotReachable, Reachability::ReachableViaCarrierData,
                           Reachability::ReachableViaLocalAreaNetwork}) {
        set_reachability_override(r);
        EXPECT_EQ(network_reachability(), r) << reachability_name(r);
    }
    set_reachability_override(std::nullopt);
    EXPECT_FALSE(reachability_override().has_value());
    // The real answer depends on the machine, so it is compared with a direct probe and not with a
    // fixed value.
    EXPECT_EQ(network_reachability(), probe_network_reachability());
}

TEST_F(ReachabilityTest, RealProbeGivesOneOfTheAnswers) {
    set_reachability_override(Reachability::NotReachable);  // the probe must ignore it
    const Reachability r = probe_network_reachability();
    // Any of the three is accepted because the test cannot know how the machine is connected.
    EXPECT_TRUE(r == Reachability::NotReachable || r == Reachability::ReachableViaCarrierData ||
                r == Reachability::ReachableViaLocalAreaNetwork);
    // Both kinds of connection count as reachable; only NotReachable does not.
    EXPECT_EQ(is_reachable(r), r != Reachability::NotReachable);
}

}  // namespace
}  // namespace afus
