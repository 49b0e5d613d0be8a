// Trigger and contact events of the physics server.
#include <string>
#include <vector>

#include "physics_test_world.h"

namespace afus::test {
namespace {

// The trigger events of the last step that involve `shape`, as letters:
// E(nter), S(tay), L(eave).
std::string trigger_phases(const PhysicsWorld& w, ShapeId shape) {
    std::string out;
    for (const TriggerEvent& e : w.trigger_events()) {
        // An event can name the pair in either order, so a shape is looked for on both sides.
        if (e.a != shape && e.b != shape) continue;
        // One letter is added per matching event, in list order. A shape that takes part in two
        // pairs gives two letters for the same step.
        out += e.phase == TriggerPhase::Enter ? 'E' : e.phase == TriggerPhase::Stay ? 'S' : 'L';
    }
    return out;
}

// Works like trigger_phases for contacts, but with B(egin), S(tay) and E(nd). E therefore means
// the opposite of what it means in a trigger string.
std::string contact_phases(const PhysicsWorld& w, ShapeId shape) {
    std::string out;
    for (const ContactEvent& e : w.contact_events()) {
        if (e.a != shape && e.b != shape) continue;
        out += e.phase == ContactPhase::Begin ? 'B' : e.phase == ContactPhase::Stay ? 'S' : 'E';
    }
    return out;
}

// Records one entry per step, so a phase reported too early, too late or twice shifts the string.
// The 1.2 m limit is the zone's half extent of 1 plus the ball's radius of 0.2.
TEST(PhysicsTriggers, EnterStayLeaveAsABodyPassesThrough) {
    TestWorld w;
    ShapeId zone = w.static_box({0, 0, 0}, {1, 1, 1}, 0, true);
    BodyId mover = w.world.create_body({.kind = BodyKind::Kinematic, .position = {-3, 0, 0}});
    ShapeId ball = w.world.create_shape(mover, {.geometry = ShapeGeometry::sphere(0.2f), .user_data = 42});
    // 0.25 m per step from x = -3 to x = 3: inside while |x| < 1.2.
    std::string timeline;
    // The ball is first inside at i = 8, where -3 + 0.25 * 8 = -1, and first outside again at i =
    // 17, where x = 1.25. That gives eight dots, E, eight S, L and seven dots.
    for (int i = 0; i <= 24; ++i) {
        w.world.move_body_position(mover, {-3.0f + 0.25f * i, 0, 0});
        w.world.step(kStep);
        // The event list covers only the last step, so it has to be read after each one. A dot
        // stands for a step without events and keeps the string aligned with i.
        std::string phases = trigger_phases(w.world, zone);
        timeline += phases.empty() ? "." : phases;
    }
    // Positions -3 .. -1.25 outside, -1 .. 1 inside, 1.25 .. 3 outside.
    EXPECT_EQ(timeline, "........ESSSSSSSSL.......");
    // The pair names both shapes and carries the user data.
    w.world.move_body_position(mover, {0, 0, 0});
    w.world.step(kStep);
    // The ball had left, so coming back is one new event. The size check also guards the index
    // below.
    ASSERT_EQ(w.world.trigger_events().size(), 1u);
    const TriggerEvent& e = w.world.trigger_events()[0];
    EXPECT_TRUE((e.a == zone && e.b == ball) || (e.a == ball && e.b == zone));
    // Picks the side by shape because the order within the pair isn't fixed.
    EXPECT_EQ(e.a == ball ? e.a_user_data : e.b_user_data, 42u);
    EXPECT_EQ(e.a == zone ? e.a_is_trigger : e.b_is_trigger, true);
}

// A sleeping-proof occupant: a character capsule standing in the zone.
struct ZoneWithCharacter : TestWorld {
    ShapeId zone;
    CharacterId hero;
    ZoneWithCharacter() {
        zone = static_box({0, 1, 0}, {1, 1, 1}, 0, true);
        // The capsule is 1 m high and centred at 0.5, so it stands within the zone, which reaches
        // from y = 0 to 2.
        hero = world.create_character({.position = {0, 0.5f, 0}, .height = 1, .radius = 0.3f, .user_data = 9});
        // Stepping here means that a test begins with the enter event already in the list.
        world.step(kStep);
    }
};

// Removes or disables one side of an overlapping pair and expects one leave event in the following
// step. Nothing moves apart, so the event can't come from the geometry.
TEST(PhysicsTriggers, LeaveWhenAnEitherSideGoesAway) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing.
        void (*end)(ZoneWithCharacter&);
        void (*restore)(ZoneWithCharacter&);  // null: gone for good
    };
    const Case cases[] = {
        {"zone disabled", [](ZoneWithCharacter& z) { z.world.set_shape_enabled(z.zone, false); },
         [](ZoneWithCharacter& z) { z.world.set_shape_enabled(z.zone, true); }},
        {"character disabled", [](ZoneWithCharacter& z) { z.world.set_character_enabled(z.hero, false); },
         [](ZoneWithCharacter& z) { z.world.set_character_enabled(z.hero, true); }},
        {"zone destroyed", [](ZoneWithCharacter& z) { z.world.destroy_body(z.world.shape_body(z.zone)); }, nullptr},
        {"character destroyed", [](ZoneWithCharacter& z) { z.world.destroy_character(z.hero); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, since two of the cases destroy an object for good.
        ZoneWithCharacter z;
        // Looked up before c.end runs, because the character may no longer exist afterwards while
        // its shape id is still needed to read the event.
        ShapeId hero_shape = z.world.character_shape(z.hero);
        EXPECT_EQ(trigger_phases(z.world, z.zone), "E");
        z.world.step(kStep);
        EXPECT_EQ(trigger_phases(z.world, z.zone), "S");
        c.end(z);
        z.world.step(kStep);
        ASSERT_FALSE(z.world.trigger_events().empty());
        const TriggerEvent& leave = z.world.trigger_events()[0];
        EXPECT_EQ(leave.phase, TriggerPhase::Leave) << "the leave comes first in the next step";
        EXPECT_TRUE(leave.a == hero_shape || leave.b == hero_shape);
        // The leave still carries the user data 9, even when the character has been destroyed by
        // then.
        EXPECT_EQ(leave.a == hero_shape ? leave.a_user_data : leave.b_user_data, 9u);
        // A stay next to the leave would mean that the removed side was still being tested. The
        // step after that must be silent, so the leave isn't repeated.
        EXPECT_EQ(z.world.trigger_events().size(), 1u);
        z.world.step(kStep);
        EXPECT_TRUE(z.world.trigger_events().empty());
        // After being enabled again the pair counts as new, so it starts with an enter and not
        // with a stay.
        if (c.restore) {
            c.restore(z);
            z.world.step(kStep);
            EXPECT_EQ(trigger_phases(z.world, z.zone), "E");
        }
    }
}

// Overlap alone isn't enough for an event: one side must be on a moving body or a character, and
// the layers of the two shapes must be allowed to collide.
TEST(PhysicsTriggers, NeedABodyOrCharacterAndTheLayerMatrix) {
    TestWorld w;
    ShapeId zone = w.static_box({0, 0, 0}, {1, 1, 1}, 1, true);
    w.static_box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);  // a static solid inside the static zone
    BodyId body = w.world.create_body({.kind = BodyKind::Dynamic, .position = {0, 0, 0}, .use_gravity = false});
    ShapeId inside = w.world.create_shape(body, {.geometry = ShapeGeometry::sphere(0.2f), .layer = 2});
    // Turning off the pair 1 and 2 silences the body. The static solid shares layer 1 with the
    // zone, so it is the static rule that keeps that one quiet.
    w.world.set_layers_collide(1, 2, false);
    w.run(2);
    EXPECT_TRUE(w.world.trigger_events().empty()) << "static pairs and masked layers report nothing";
    w.world.set_layers_collide(1, 2, true);
    w.world.step(kStep);
    EXPECT_EQ(trigger_phases(w.world, zone), "E");
    // A single event shows that allowing the layers brought in the body and not the static solid.
    EXPECT_EQ(w.world.trigger_events().size(), 1u);
    EXPECT_EQ(trigger_phases(w.world, inside), "E");
}

TEST(PhysicsTriggers, TriggerOnABodyFollowsIt) {
    TestWorld w;
    BodyId carrier = w.world.create_body({.kind = BodyKind::Kinematic, .position = {-5, 0, 0}});
    ShapeId sensor = w.world.create_shape(carrier, {.geometry = ShapeGeometry::sphere(0.5f), .is_trigger = true});
    ShapeId post = w.static_box({0, 0, 0}, {0.2f, 2, 0.2f});
    std::string timeline;
    // The sensor touches the post while |x| is under 0.5 + 0.2 = 0.7. With steps of 1 m that holds
    // only at i = 5, so an enter is followed directly by a leave.
    for (int i = 1; i <= 10; ++i) {
        w.world.move_body_position(carrier, {-5.0f + i, 0, 0});
        w.world.step(kStep);
        std::string phases = trigger_phases(w.world, sensor);
        timeline += phases.empty() ? "." : phases;
    }
    // x = -4 .. -1 outside, 0 inside, 1 .. 5 outside.
    EXPECT_EQ(timeline, "....EL....");
    EXPECT_FALSE(post.is_null());
}

// Nothing moves in this test. Changing the shape's role while it overlaps the character is enough
// to produce an enter, and changing it back produces a leave.
TEST(PhysicsTriggers, ABodyShapeTurnedTriggerReportsAsOne) {
    TestWorld w;
    BodyId body = w.world.create_body({.kind = BodyKind::Kinematic});
    ShapeId shape = w.world.create_shape(body, {.geometry = ShapeGeometry::box({1, 1, 1})});
    (void)w.world.create_character({.height = 1, .radius = 0.3f});
    w.run(2);
    EXPECT_TRUE(w.world.trigger_events().empty()) << "a solid kinematic box and a capsule make no pair";
    w.world.set_shape_trigger(shape, true);
    w.world.step(kStep);
    EXPECT_EQ(trigger_phases(w.world, shape), "E");
    w.world.set_shape_trigger(shape, false);
    w.world.step(kStep);
    EXPECT_EQ(trigger_phases(w.world, shape), "L");
}

TEST(PhysicsContacts, BeginStayEndWithPointsAndImpactSpeed) {
    TestWorld w;
    ShapeId ground = w.floor();
    ShapeId ball;
    // The ball's lowest point starts 0.3 m above the floor. At 3 m/s it covers 0.06 m per step, so
    // it lands within about five steps, well inside the limit of 30.
    BodyId body = w.dynamic_sphere({0, 0.5f + 0.3f, 0}, 0.5f, 1.0f, &ball);
    w.world.set_body_velocity(body, {0, -3, 0});
    std::string timeline;
    Vec3 impact{};
    // Stops after the step that reports the first begin, so the checks below start from a known
    // phase.
    for (int i = 0; i < 30 && timeline.find('B') == std::string::npos; ++i) {
        w.world.step(kStep);
        for (const ContactEvent& e : w.world.contact_events()) {
            if (e.phase != ContactPhase::Begin) continue;
            // The velocity is flipped when the ball is the second shape, so impact describes the
            // ball relative to the ground whichever way the pair is ordered.
            impact = e.a == ball ? e.relative_velocity : -e.relative_velocity;
            auto points = w.world.contact_points(e);
            ASSERT_FALSE(points.empty());
            Vec3 n = e.a == ball ? points[0].normal : -points[0].normal;  // from the ground to the ball
            EXPECT_GT(n.y, 0.99f);
            EXPECT_NEAR(points[0].point.y, 0.0f, 0.05f);  // a fast ball is caught a few cm deep
        }
        std::string phases = contact_phases(w.world, ball);
        timeline += phases.empty() ? "." : phases;
    }
    EXPECT_LT(impact.y, -2.5f) << "relative velocity is taken before the step resolves the impact";
    w.world.step(kStep);
    EXPECT_EQ(contact_phases(w.world, ball), "S");
    // Lifting the ball clear by setting its pose ends the contact in the next step, and the end is
    // reported only once.
    w.world.set_body_pose(body, {0, 5, 0}, Quat::identity());
    w.world.step(kStep);
    EXPECT_EQ(contact_phases(w.world, ball), "E");
    w.world.step(kStep);
    EXPECT_EQ(contact_phases(w.world, ball), "");
    EXPECT_FALSE(ground.is_null());
}

TEST(PhysicsContacts, EndWhenTheBodyIsDestroyed) {
    TestWorld w;
    w.floor();
    ShapeId ball;
    BodyId body = w.dynamic_sphere({0, 0.5f, 0}, 0.5f, 1.0f, &ball);
    // The ball starts just touching the floor, so three steps take the pair past its begin and
    // into stay.
    w.run(3);
    EXPECT_EQ(contact_phases(w.world, ball), "S");
    w.world.destroy_body(body);
    // The end event arrives with the step after the destruction. The old shape id is still good
    // for matching it, although the shape itself no longer exists.
    w.world.step(kStep);
    EXPECT_EQ(contact_phases(w.world, ball), "E");
    EXPECT_FALSE(w.world.shape_exists(ball));
}

}  // namespace
}  // namespace afus::test
