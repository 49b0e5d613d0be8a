// Trigger and contact events delivered to components.
#include "physics_test_scene.h"

namespace afus::test {

// A zone that destroys whatever enters it and switches its own colliders off.
class Shredder : public Component {
    AFUS_COMPONENT(Shredder, Component)
    void on_trigger_enter(Collider& other) override {
        // The destroyed object stays valid until the end of the frame, so the rest of this
        // delivery can still refer to it.
        world().destroy(other.object());
        // `is_a` matches every collider type derived from Collider, so the zone is switched off
        // whatever shapes it has.
        for (auto& c : object().components())
            if (c->type().is_a(Collider::static_type())) c->set_enabled(false);
    }
};
AFUS_DEFINE_COMPONENT(Shredder)

namespace {

TEST(PhysicsEvents, EnterStayExitReachBothObjectsInOrder) {
    PhysicsScene s;
    Object& zone = s.make("Zone", {0, 0, 0});
    s.box(zone, {2, 2, 2}, true);
    auto& zone_log = zone.add_component<EventLog>();
    zone_log.set_enabled(false);  // disabled behaviours hear physics events too
    Object& cart = s.make("Cart", {-3, 0, 0});
    s.body(cart, true);
    cart.add_component<SphereCollider>().set_radius(0.2f);
    auto& cart_log = cart.add_component<EventLog>();
    std::string timeline;
    for (int i = 0; i <= 24; ++i) {
        // The cart advances 0.25 per frame. The zone's faces are at x = -1 and 1 and the sphere's
        // radius is 0.2, so they overlap while |x| is below 1.2: frames 8 to 16.
        cart.transform().set_position({-3.0f + 0.25f * i, 0, 0});
        s.frames(1);
        std::string lines = zone_log.take();
        // Enter and exit both shorten to "e", so the first "e" is the enter and the last one the
        // exit. A dot is a frame without events.
        timeline += lines.empty() ? "." : lines.substr(0, 1);
        // The cart must hear the same event in the same frame, naming the other side: "enter Cart"
        // for the zone becomes "enter Zone" for the cart.
        EXPECT_EQ(cart_log.take(), lines.empty() ? "" : lines.substr(0, lines.find(' ')) + " Zone");
    }
    // Outside at x <= -1.25, inside from -1 to 1, outside again from 1.25.
    EXPECT_EQ(timeline, "........esssssssse.......");
}

TEST(PhysicsEvents, TriggerOnABodysChildReachesTheBodysObject) {
    PhysicsScene s;
    Object& hazard = s.make("Hazard", {0, 0, 0});
    s.body(hazard, true);
    // The collider is on the child and the body on the parent. The event goes to the collider's
    // own object and to the object that holds its body, once each.
    Object& blade = s.make("Blade", {0, 0, 0}, 0, &hazard);
    s.box(blade, {1, 1, 1}, true);
    auto& hazard_log = hazard.add_component<EventLog>();
    auto& blade_log = blade.add_component<EventLog>();
    Object& player = s.make("Player", {0, 0, 0});
    player.add_component<CharacterCapsule>();
    s.frames(1);
    EXPECT_EQ(blade_log.take(), "enter Player");
    EXPECT_EQ(hazard_log.take(), "enter Player");
}

// A player capsule standing in a zone, both with logs.
struct ZoneScene : PhysicsScene {
    Object* zone;
    Object* player;
    Collider* zone_collider;
    CharacterCapsule* capsule;
    // These are Refs because some cases destroy the zone or the player: a Ref then tests false,
    // where a raw pointer would dangle.
    Ref<EventLog> zone_log, player_log;
    ZoneScene() {
        zone = &make("Zone", {0, 1, 0});
        zone_collider = &box(*zone, {2, 2, 2}, true);
        zone_log = &zone->add_component<EventLog>();
        player = &make("Player", {0, 0, 0});
        capsule = &player->add_component<CharacterCapsule>();
        player_log = &player->add_component<EventLog>();
        // The first frame produces the enter events and `take` empties the logs, so each test
        // starts with the pair already overlapping and nothing pending.
        frames(1);
        EXPECT_EQ(zone_log->take(), "enter Player");
        EXPECT_EQ(player_log->take(), "enter Zone");
    }
};

TEST(PhysicsEvents, ExitWhenEitherSideIsDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get the scene
        // as an argument.
        void (*end)(ZoneScene&);
        // What each side hears during the next frame; a destroyed side hears
        // nothing. Destruction happens at the end of that frame, after its
        // physics step, so the survivor hears the last stay, then the exit.
        const char* zone_hears;
        const char* player_hears;
    };
    // A disabled collider still leaves its object listening, so both sides hear the exit. A
    // deactivated object hears nothing, and only the other side is told.
    const Case cases[] = {
        {"zone collider disabled", [](ZoneScene& z) { z.zone_collider->set_enabled(false); }, "exit Player", "exit Zone"},
        {"zone deactivated", [](ZoneScene& z) { z.zone->set_active(false); }, "", "exit Zone"},
        {"zone destroyed", [](ZoneScene& z) { z.world.destroy(*z.zone); }, "", "stay Zone,exit Zone"},
        {"capsule disabled", [](ZoneScene& z) { z.capsule->set_enabled(false); }, "exit Player", "exit Zone"},
        {"player deactivated", [](ZoneScene& z) { z.player->set_active(false); }, "exit Player", ""},
        {"player destroyed", [](ZoneScene& z) { z.world.destroy(*z.player); }, "stay Player,exit Player", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneScene z;
        z.frames(1);
        EXPECT_EQ(z.zone_log->take(), "stay Player");
        EXPECT_EQ(z.player_log->take(), "stay Zone");
        c.end(z);
        z.frames(1);
        // After `end` only the Refs are read, since the scene's raw pointers may refer to a
        // destroyed object. A dead Ref counts as an empty log.
        EXPECT_EQ(z.zone_log ? z.zone_log->take() : "", c.zone_hears);
        EXPECT_EQ(z.player_log ? z.player_log->take() : "", c.player_hears);
        // Two more frames show that the exit is sent once and that no stay follows it.
        z.frames(2);
        EXPECT_EQ(z.zone_log ? z.zone_log->take() : "", "") << "nothing after the exit";
        EXPECT_EQ(z.player_log ? z.player_log->take() : "", "");
    }
}

TEST(PhysicsEvents, ContactsCarryNormalsTowardsTheReceiver) {
    PhysicsScene s;
    Object& ground = s.floor();
    auto& ground_log = ground.add_component<EventLog>();
    Object& crate = s.make("Crate", {0, 0.6f, 0});
    RigidBody& rb = s.body(crate);
    s.box(crate, {0.5f, 0.5f, 0.5f});
    auto& crate_log = crate.add_component<EventLog>();
    rb.set_velocity({0, -3, 0});
    std::string first;
    // The loop stops at the first frame with an event, so the log holds the hit alone, without
    // later touches.
    for (int i = 0; i < 20 && first.empty(); ++i) {
        s.frames(1);
        first = crate_log.take();
    }
    EXPECT_EQ(first, "hit Floor");
    EXPECT_GT(crate_log.last_normal.y, 0.99f) << "from the floor up to the crate";
    // The relative velocity is the crate's as seen from the floor: close to the -3 it was given,
    // with room for solver effects.
    EXPECT_LT(crate_log.last_relative.y, -2.5f);
    EXPECT_EQ(ground_log.take(), "hit Crate");
    EXPECT_LT(ground_log.last_normal.y, -0.99f);
    s.frames(1);
    EXPECT_EQ(crate_log.take(), "touch Floor");
    crate.transform().set_position({0, 5, 0});
    s.frames(1);
    EXPECT_EQ(crate_log.take(), "part Floor");
    // The ground's log was last emptied after the hit, so it still holds the touch from the next
    // frame as well as the part.
    EXPECT_EQ(ground_log.take(), "touch Crate,part Crate");
}

TEST(PhysicsEvents, HandlersMayDestroyAndDisableDuringDelivery) {
    PhysicsScene s;
    Object& zone = s.make("Zone", {0, 0, 0});
    s.box(zone, {2, 2, 2}, true);
    zone.add_component<Shredder>();
    std::vector<Object*> balls;
    for (int i = 0; i < 3; ++i) {
        // The balls are at x = 0, 0.1 and 0.2, all inside the zone, so their enters come in the
        // same step. The first one switches the zone's collider off while the other two are still
        // to be delivered.
        Object& b = s.make("Ball", {0.1f * i, 0, 0});
        s.body(b, true);
        b.add_component<SphereCollider>().set_radius(0.2f);
        balls.push_back(&b);
    }
    s.frames(3);
    // Only the zone is left, so all three enters reached the Shredder even though its collider was
    // disabled during the first.
    EXPECT_EQ(s.world.object_count(), 1u);
    // The balls are gone and the zone's collider is off, so the query must not find anything left
    // over from either.
    EXPECT_FALSE(s.physics().check_sphere({0, 0, 0}, 1.5f));
}

}  // namespace
}  // namespace afus::test
