// Carrying the player: the linking probe and its receivers, and the volume
// that switches the per-frame attachment on and off.
#include "context/entricccc.h"
#include "context/kajmooourr.h"
#include "context/lincc_positionnn.h"
#include "context/linck_positionnnn.h"
#include "context/linnnncccc.h"
#include "probes_fixture.h"

namespace afus::test {
namespace {

void expect_near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Linking : public ProbeStage {
protected:
    linnnncccc& link = probe.add_component<linnnncccc>();

    Linking() {
        link.dastons = 1.0f;
        link.layermask = LayerMask::everything();
        hero.transform().set_position({-3, 0.5f, 0});
    }
};

TEST_F(Linking, OnlyTaggedCarriersAreLinked) {
    struct Case {
        const char* tag;
        bool linked;
    };
    for (Case c : {Case{"9ajmor", true}, Case{"Untagged", false}, Case{"9AJMOR", false}, Case{"Player", false}}) {
        SCOPED_TRACE(c.tag);
        log.clear();
        Object& carrier = target("Carrier", 0.8f, c.tag);
        run();
        EXPECT_EQ(journal(carrier).count("sotiLinc"), c.linked ? 1 : 0);
        EXPECT_EQ(log.count("Hit Something"), c.linked ? 1u : 0u);
        world.destroy(carrier);
        run();
    }
}

TEST_F(Linking, CarrierHoldsThePlayerOnlyUntilItsNextLateStep) {
    Object& carrier = target("Carrier", 0.8f, "9ajmor");
    auto& hold = carrier.add_component<kajmooourr>();
    hold.player = &hero;
    link.dastons = 0;  // the probe stays quiet: the test sends the message itself
    const Vec3 where = hero.transform().position();

    world.send_message_upwards(carrier, "sotiLinc");
    EXPECT_EQ(hero.parent(), &carrier);
    expect_near(hero.transform().position(), where);

    carrier.transform().set_position({1.8f, 0, 0});  // carries the player a metre
    expect_near(hero.transform().position(), where + Vec3{1, 0, 0});
    run();
    EXPECT_EQ(hero.parent(), nullptr);
    expect_near(hero.transform().position(), where + Vec3{1, 0, 0});
}

TEST_F(Linking, CarrierFindsThePlayerByTagAndLeavesOtherParentsAlone) {
    Object& carrier = target("Carrier", 0.8f, "9ajmor");
    carrier.add_component<kajmooourr>();  // no player set: the "Player"-tagged object
    link.dastons = 0;
    world.send_message_upwards(carrier, "sotiLinc");
    EXPECT_EQ(hero.parent(), &carrier);
    run();
    ASSERT_EQ(hero.parent(), nullptr);

    // A player riding something else stays on it.
    Object& lift = world.create_object("Lift");
    hero.set_parent(&lift, true);
    run(3);
    EXPECT_EQ(hero.parent(), &lift);
}

// linnnncccc and kajmooourr both run after animation; the engine does not
// fix their order, so whether the player is attached at the end of a frame
// is not checked here, only that every frame links it again.
TEST_F(Linking, ProbeLinksEveryFrameWhileItHits) {
    Object& carrier = target("Carrier", 0.8f, "9ajmor");
    carrier.add_component<kajmooourr>().player = &hero;
    run(4);
    EXPECT_EQ(journal(carrier).count("sotiLinc"), 4);
    EXPECT_EQ(log.count("Hit Something"), 4u);
}

TEST_F(Linking, PositionLinkAttachesItsObjectForGood) {
    Object& carrier = target("Carrier", 0.8f, "9ajmor");
    Object& crate = world.create_object("Crate");
    crate.transform().set_position({0, 2, 0});
    auto& keep = carrier.add_component<linckPositionnnn>();
    keep.pp = &crate;
    run();
    EXPECT_EQ(crate.parent(), &carrier);
    expect_near(crate.transform().position(), {0, 2, 0});
    carrier.set_tag("Untagged");  // the probe stops linking
    run(5);
    EXPECT_EQ(crate.parent(), &carrier);

    keep.pp = nullptr;
    EXPECT_TRUE(keep.call_method("sotiLinc"));  // nothing to attach, nothing to fail
}

// ---------------------------------------------------------------- Entricccc
class RideVolume : public ProbeStage {
protected:
    Object& cart = world.create_object("Cart");
    Object& volume = world.create_object("Volume");
    Entricccc& entry = volume.add_component<Entricccc>();
    linccPositionnn& ride = hero.add_component<linccPositionnn>();

    RideVolume() {
        hero.add_component<BoxCollider>().set_size({0.3f, 1, 0.3f});
        hero.add_component<RigidBody>().set_is_kinematic(true);
        auto& box = volume.add_component<BoxCollider>();
        box.set_size({2, 2, 2});
        box.set_is_trigger(true);
        volume.transform().set_position({10, 0, 0});
        cart.transform().set_position({10, -1, 0});
        ride.player = &hero;
        ride.pp = &cart;
        entry.player = &hero;
    }
};

TEST_F(RideVolume, RidesWhileInsideAndStaysAttachedAfterLeaving) {
    run(2);
    EXPECT_FALSE(ride.enabled());  // switched off on start
    EXPECT_EQ(hero.parent(), nullptr);

    hero.transform().set_position({10, 0, 0});
    run(4);
    EXPECT_TRUE(ride.enabled());
    EXPECT_EQ(hero.parent(), &cart);
    expect_near(hero.transform().position(), {10, 0, 0});

    hero.transform().set_position({20, 0, 0});
    run(4);
    EXPECT_FALSE(ride.enabled());
    EXPECT_EQ(hero.parent(), &cart);  // switching off does not detach
    expect_near(hero.transform().position(), {20, 0, 0});
}

TEST_F(RideVolume, OnlyThePlayerSwitchesIt) {
    Object& crate = world.create_object("Crate");
    crate.add_component<BoxCollider>().set_size({0.3f, 0.3f, 0.3f});
    crate.add_component<RigidBody>().set_is_kinematic(true);
    crate.transform().set_position({10, 0, 0});
    run(4);
    EXPECT_FALSE(ride.enabled());
    EXPECT_EQ(hero.parent(), nullptr);
}

}  // namespace
}  // namespace afus::test
