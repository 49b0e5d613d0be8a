// The physics components on the frame loop: colliders, bodies, the character
// capsule, the joint, the 2D box, queries and the names scene files use.
#include <cmath>

#include "physics_test_scene.h"
#include "platform/core/content.h"

namespace afus::test {

// Runs the physics components inside a small scene and checks them through what queries,
// transforms and component state report back. The tests build a PhysicsScene, make objects, hang
// colliders, bodies, a character capsule or a joint on them, then alternate property changes with
// frames of 0.02 s. Edits to colliders and transforms are expected to reach queries with no frame
// in between. Body motion, forces and destroyed components are checked only after at least one
// frame, so the position of the frames() calls is part of what is being tested.
AFUS_DEFINE_COMPONENT(EventLog)

namespace {

// Until the destroy at the end no frame is run, so a collider that caught up with its object only
// during a physics step would fail here.
TEST(PhysicsComponents, StaticCollidersFollowTheirObjectsAtOnce) {
    PhysicsScene s;
    Object& wall = s.make("Wall", {5, 0, 0});
    BoxCollider& c = s.box(wall);
    auto hit = s.physics().raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &c);
    EXPECT_EQ(hit->object, &wall);
    // Neither the wall nor a parent carries a body, so the hit reports none. The distance below is
    // the wall's centre at 5 less half its 1 m width.
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);

    // Moved, rescaled and resized without a frame in between: queries see it.
    wall.transform().set_position({8, 0, 0});
    wall.transform().set_local_scale({2, 1, 1});
    c.set_center({0.5f, 0, 0});  // local, so 1 m after the scale
    hit = s.physics().raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit.has_value());
    // The scaled centre is 8 + 0.5 * 2 = 9 and the scaled half width is 0.5 * 2 = 1, so the near
    // face is at 8. Ignoring the scale for either one would give a different distance.
    EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);

    // The collider's own switch and the object's active flag are tested separately. Each is turned
    // back on before the next check, so one miss can't hide behind the other.
    c.set_enabled(false);
    EXPECT_FALSE(s.physics().raycast({0, 0, 0}, {1, 0, 0}));
    c.set_enabled(true);
    wall.set_active(false);
    EXPECT_FALSE(s.physics().raycast({0, 0, 0}, {1, 0, 0}));
    wall.set_active(true);
    EXPECT_TRUE(s.physics().raycast({0, 0, 0}, {1, 0, 0}));
    // Destruction is given a frame before it is checked, unlike the switches above. The reference
    // c must not be used from here on.
    s.world.destroy(c);
    s.frames(1);
    EXPECT_FALSE(s.physics().raycast({0, 0, 0}, {1, 0, 0}));
}

// Along +x: a trigger (layer 4) at 2.5, a wall (layer 3) at 4.5, and a body
// whose child collider (layer 5) starts at 7.5.
struct CastScene : PhysicsScene {
    // Borrowed from the scene's world. They are kept as members so that the case table can name an
    // expected collider by member pointer before a scene is involved.
    Collider *trigger, *wall, *part;
    RigidBody* rb;
    CastScene() {
        trigger = &box(make("Zone", {3, 0, 0}, 4), {1, 1, 1}, true);
        wall = &box(make("Wall", {5, 0, 0}, 3));
        Object& crate = make("Crate", {8, 0, 0}, 5);
        rb = &body(crate);
        rb->set_use_gravity(false);
        // The collider sits on a child while the body sits on the parent, so a hit must name Lid's
        // collider and Crate's body. The position is given in world space, hence the same x = 8 as
        // the crate.
        part = &box(make("Lid", {8, 0, 0}, 5, &crate));
    }
};

// Runs a ray, a sphere and a capsule through the same table of masks and trigger settings, so the
// three casts have to agree on what they may hit. The overlap queries at the end use the same
// scene.
TEST(PhysicsComponents, QueriesHitMissMaskAndTriggers) {
    CastScene s;
    struct Case {
        const char* name;
        LayerMask mask;
        QueryTriggers triggers;
        // Null means that the three casts must miss, and face is then unused.
        Collider* CastScene::*expected;
        float face;
    };
    // With default settings the trigger is nearest and wins. Ignoring triggers uncovers the wall
    // behind it, and layer 5 alone uncovers the body's child. The last mask holds layers 0 and 1,
    // which nothing in this scene uses.
    const Case cases[] = {
        {"triggers hit by default", LayerMask::everything(), QueryTriggers::UseWorldSetting, &CastScene::trigger, 2.5f},
        {"triggers ignored", LayerMask::everything(), QueryTriggers::Ignore, &CastScene::wall, 4.5f},
        {"the child of a body", LayerMask::only(5), QueryTriggers::UseWorldSetting, &CastScene::part, 7.5f},
        {"masked out", LayerMask{(1 << 0) | (1 << 1)}, QueryTriggers::UseWorldSetting, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float r = 0.25f;
        auto ray = s.physics().raycast({0, 0, 0}, {1, 0, 0}, 20, c.mask, c.triggers);
        auto sphere = s.physics().sphere_cast({0, 0, 0}, r, {1, 0, 0}, 20, c.mask, c.triggers);
        auto capsule = s.physics().capsule_cast({0, -0.3f, 0}, {0, 0.3f, 0}, r, {1, 0, 0}, 20, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(ray || sphere || capsule);
            // Leaving here keeps the null member pointer from being applied to the scene below.
            continue;
        }
        ASSERT_TRUE(ray && sphere && capsule);
        Collider* want = s.*c.expected;
        EXPECT_EQ(ray->collider, want);
        EXPECT_EQ(sphere->collider, want);
        EXPECT_EQ(capsule->collider, want);
        EXPECT_NEAR(ray->distance, c.face, 1e-3f);
        // A swept shape reports how far its centre travelled, so it stops one radius short of the
        // face: 2.5 - 0.25 = 2.25 for the trigger. The upright capsule is as wide along x as the
        // sphere and gets the same figure.
        EXPECT_NEAR(sphere->distance, c.face - r, 0.01f);
        EXPECT_NEAR(capsule->distance, c.face - r, 0.01f);
        EXPECT_EQ(ray->rigidbody, want == s.part ? s.rb : nullptr);
    }
    std::vector<Collider*> found;
    // The 3 is a half extent, so the box covers x = 2 to 8 and reaches the zone, the wall and the
    // lid. Taken as a full size it would cover only 3.5 to 6.5 and lose the lid.
    EXPECT_EQ(s.physics().overlap_box({5, 0, 0}, {3, 0.2f, 0.2f}, Quat::identity(), found), 3u);
    // The same vector is passed again and found[0] is read as this query's result, so a query has
    // to replace the earlier contents.
    EXPECT_EQ(s.physics().overlap_sphere({8, 0, 0}, 0.2f, found), 1u);
    EXPECT_EQ(found[0], s.part);
    EXPECT_TRUE(s.physics().check_sphere({3, 0, 0}, 0.1f));
    EXPECT_FALSE(s.physics().check_sphere({3, 0, 0}, 0.1f, LayerMask::everything(), QueryTriggers::Ignore));
}

// A child collider without a body of its own belongs to the body of its parent. The test follows
// such a compound while it falls, then takes the body away.
TEST(PhysicsComponents, CompoundBodyMovesItsObjectAndChildren) {
    PhysicsScene s;
    s.floor();
    Object& cart = s.make("Cart", {0, 3, 0});
    RigidBody& rb = s.body(cart);
    s.box(cart, {2, 0.5f, 1});
    Object& wheel = s.make("Wheel", {0.8f, 2.5f, 0}, 0, &cart);
    auto& sphere = wheel.add_component<SphereCollider>();
    sphere.set_radius(0.25f);
    // The attachment is expected as soon as the collider is added, before a frame has run.
    EXPECT_EQ(sphere.attached_rigidbody(), &rb);
    s.frames(120);
    // It fell and rests on the wheel's side and the box's far corner; the
    // wheel stayed where it was on the cart.
    EXPECT_LT(cart.transform().position().y, 1.5f);
    // Compared in the cart's own space because the cart comes to rest tilted. The expected values
    // are the starting difference between the two objects: x = 0.8 and y = 2.5 - 3 = -0.5.
    Vec3 offset = cart.transform().inverse_transform_point(wheel.transform().position());
    EXPECT_NEAR(offset.x, 0.8f, 1e-3f);
    EXPECT_NEAR(offset.y, -0.5f, 1e-3f);
    // The ray runs along z through the wheel's centre. The cart's box ends 0.25 m above that
    // centre in the cart's space, so the sphere is what the ray meets first.
    auto hit = s.physics().raycast(wheel.transform().position() + Vec3{0, 0, -3}, {0, 0, 1}, 5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &sphere);
    EXPECT_EQ(hit->rigidbody, &rb);

    // Without the body the colliders stay, static where they are.
    s.world.destroy(rb);
    s.frames(1);
    EXPECT_EQ(sphere.attached_rigidbody(), nullptr);
    // Read after the frame that drops the body. Ten more frames must then leave y exactly equal,
    // because a static object isn't integrated at all.
    Vec3 rest = cart.transform().position();
    s.frames(10);
    EXPECT_EQ(cart.transform().position().y, rest.y);
    EXPECT_TRUE(s.physics().raycast(wheel.transform().position() + Vec3{0, 0, -3}, {0, 0, 1}, 5));
}

// Checks each force mode against a hand-worked velocity change, then with x frozen, and finally
// shows that a kinematic body ignores forces but carries what stands on it.
TEST(PhysicsComponents, RigidBodyForceModesAndSettings) {
    struct Case {
        ForceMode mode;
        float dv;  // after one 0.02 s step for 10 units on 2 kg
    };
    // Force divides by mass and multiplies by time: 10 / 2 * 0.02 = 0.1. Acceleration skips the
    // mass: 10 * 0.02 = 0.2. Impulse skips the time: 10 / 2 = 5. VelocityChange skips both and
    // adds 10. A mass other than 1 is needed to tell these apart.
    for (Case c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f}, Case{ForceMode::Impulse, 5.0f},
                   Case{ForceMode::VelocityChange, 10.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsScene s;
        Object& o = s.make("Ball", {0, 10, 0});
        RigidBody& rb = s.body(o);
        o.add_component<SphereCollider>();
        rb.set_mass(2);
        rb.set_use_gravity(false);
        rb.add_force({10, 0, 0}, c.mode);
        s.frames(1);
        EXPECT_NEAR(rb.velocity().x, c.dv, 1e-4f);
        // The step moves the body with the velocity it has just gained, so an impulse of 10 on 2
        // kg shows as 5 * 0.02 = 0.1 m after one frame.
        EXPECT_NEAR(o.transform().position().x, c.dv * kFrame, 1e-5f) << "the transform follows the body";
        // Mainstream constraint bits: 2 freezes x.
        rb.set_constraints(RigidBody::FreezePositionX);
        // Clears the speed left from the first push, so the exact zero below tests only whether
        // the frozen axis takes up the new force.
        rb.set_velocity({});
        rb.add_force({10, 0, 0}, c.mode);
        s.frames(1);
        EXPECT_EQ(rb.velocity().x, 0.0f);
    }
    // Kinematic: forces do nothing; transform moves carry a crate standing on it.
    PhysicsScene s;
    Object& lift = s.make("Lift", {0, 0, 0});
    RigidBody& lift_rb = s.body(lift, true);
    s.box(lift, {4, 0.2f, 4});
    // The lift's top is at 0.1 and the crate's half height is 0.25, so a centre at 0.35 puts the
    // crate just on the surface.
    Object& crate = s.make("Crate", {0, 0.35f, 0});
    s.body(crate);
    s.box(crate, {0.5f, 0.5f, 0.5f});
    s.frames(20);
    // The impulse would throw a dynamic body far upwards. The check on the lift's y after the loop
    // shows that it had no effect.
    lift_rb.add_force({0, 1000, 0}, ForceMode::Impulse);
    for (int i = 1; i <= 50; ++i) {
        lift.transform().set_position({0.02f * i, 0, 0});  // 1 m/s
        s.frames(1);
    }
    EXPECT_NEAR(lift.transform().position().y, 0.0f, 1e-6f);
    // The lift travels 50 * 0.02 = 1 m. The crate is only dragged along by contact, so it is
    // allowed to lag by up to 0.1 m.
    EXPECT_NEAR(crate.transform().position().x, 1.0f, 0.1f);
}

TEST(PhysicsComponents, CharacterCapsuleMovesItsObject) {
    PhysicsScene s;
    s.floor();
    s.box(s.make("Wall", {3, 1, 0}), {1, 2, 4});  // face at x = 2.5
    Object& player = s.make("Player", {0, 0.1f, 0}, 8);
    auto& cc = player.add_component<CharacterCapsule>();
    cc.set_height(1.39f);
    cc.set_radius(0.14f);
    cc.set_center({0, 0.74f, 0});
    cc.set_skin_width(0.02f);
    cc.move({0, -0.5f, 0});
    EXPECT_TRUE(cc.is_grounded());
    // 0.74 - 0.695 = 0.045, so with a skin of 0.02 the object itself rests slightly below the
    // floor, at about y = -0.025.
    const float foot = 0.74f - 1.39f / 2;  // the capsule's bottom above the object's position
    EXPECT_NEAR(player.transform().position().y + foot, 0.02f, 0.005f) << "resting on its skin";
    // 100 frames of 0.05 m ask for 5 m, about twice the way to the wall, so the wall has to stop
    // the walk.
    for (int i = 0; i < 100; ++i) {
        // What the player's scripts do each frame: gravity twice, root motion,
        // and the shape and depth lock set again every late frame.
        cc.move({0, -0.16f, 0});
        cc.move({0, -0.16f, 0});
        cc.move({0.05f, 0, 0});
        cc.set_height(1.39f);
        cc.set_radius(0.14f);
        cc.set_center({0, 0.74f, 0});
        Vec3 p = player.transform().position();
        // Only z is overwritten; x and y keep what the moves produced. The wall reaches from z =
        // -2 to 2, so the capsule still meets it at -0.98.
        player.transform().set_position({p.x, p.y, -0.98f});
        s.frames(1);
    }
    Vec3 p = player.transform().position();
    EXPECT_NEAR(p.x, 2.5f - 0.14f - 0.02f, 0.01f) << "walked up to the wall";
    EXPECT_NEAR(p.z, -0.98f, 1e-6f);
    EXPECT_TRUE(cc.is_grounded());

    // A teleport by transform is where the next move starts.
    player.transform().set_position({-5, 3, 0});
    // Starting from the teleported y = 3, the move ends at 2.9 with no floor near. That also has
    // to clear the grounded state left from the walk.
    cc.move({0, -0.1f, 0});
    EXPECT_NEAR(player.transform().position().x, -5.0f, 1e-5f);
    EXPECT_NEAR(player.transform().position().y, 2.9f, 1e-4f);
    EXPECT_FALSE(cc.is_grounded());

    // The small-capsule state: shorter and wider, centred lower.
    cc.set_height(0.02f);
    // The height is now less than twice the radius, so the shape has no straight part and acts as
    // a sphere of radius 0.3. Its lowest point is 0.3 below the centre, which puts the object at
    // 0.3 - 0.5 + 0.02 = -0.18 once landed.
    cc.set_radius(0.3f);
    cc.set_center({0, 0.5f, 0});
    cc.move({0, -10, 0});
    EXPECT_TRUE(cc.is_grounded());
    EXPECT_NEAR(player.transform().position().y, 0.3f - 0.5f + 0.02f, 0.01f);

    cc.set_enabled(false);
    // A disabled capsule neither moves its object nor reports a collision, and it drops the
    // grounded state it had just gained.
    EXPECT_EQ(cc.move({1, 0, 0}), kCollidedNone);
    EXPECT_NEAR(player.transform().position().x, -5.0f, 1e-5f);
    EXPECT_FALSE(cc.is_grounded());
}

TEST(PhysicsComponents, SweptCapsuleCatchesAColliderPassedBetweenFrames) {
    PhysicsScene s;
    s.box(s.make("Blade", {5, 1, 0}, 6), {0.02f, 2, 2});
    Object& player = s.make("Player", {0, 0, 0});
    Vec3 last = player.transform().position() + Vec3{0, 1, 0};
    const float height = 2, radius = 0.5f;
    int deaths = 0;
    // The first position gives no travel, the second jumps past the blade at x = 5, and the third
    // stands still beyond it.
    for (float x : {0.0f, 10.0f, 10.0f}) {
        player.transform().set_position({x, 0, 0});
        s.frames(1);
        Vec3 now = player.transform().position() + Vec3{0, 1, 0};
        Vec3 d = now - last;
        float distance = d.length();
        // Standing still gives a zero length, and dividing by it would produce NaN. The zero
        // direction that replaces it makes the cast find nothing.
        Vec3 dir = distance > 1e-5f ? d / distance : Vec3{};
        // The cast takes the centres of the capsule's end spheres, so the radius is taken off: 2 /
        // 2 - 0.5 = 0.5 above and below the middle.
        Vec3 half = Vec3::up() * (height / 2 - radius);
        if (s.physics().capsule_cast(last - half, last + half, radius, dir, distance, LayerMask::only(6))) ++deaths;
        // Without this update the third pass would sweep the jump again and count a second death.
        last = now;
    }
    EXPECT_EQ(deaths, 1) << "the 10 m jump crossed the blade once; standing still finds nothing";
}

TEST(PhysicsComponents, WobblePlatformJointStaysWithinItsLimit) {
    PhysicsScene s;
    Object& pivot = s.make("Pivot", {0, 2, 0});
    Object& plank = s.make("Plank", {10, 10, 10});
    RigidBody& rb = s.body(plank);
    s.box(plank, {6, 0.2f, 1});
    auto& joint = plank.add_component<ConfigurableJoint>();
    // Set up on start, then moved onto its pivot: the joint pins where it is then.
    rb.set_mass(10);
    rb.set_angular_drag(2);
    // Locking the three linear and two of the angular axes leaves only rotation about z, which is
    // limited to 15 degrees either way.
    joint.x_motion = joint.y_motion = joint.z_motion = ConfigurableJointMotion::Locked;
    joint.angular_x_motion = joint.angular_y_motion = ConfigurableJointMotion::Locked;
    joint.angular_z_motion = ConfigurableJointMotion::Limited;
    joint.angular_z_limit.limit = 15;
    plank.transform().set_position(pivot.transform().position());
    Object& weight = s.make("Weight", {2.5f, 3, 0});
    s.body(weight).set_mass(5);
    s.box(weight, {0.5f, 0.5f, 0.5f});
    // Keeps the largest tilt in either direction over 150 frames, or 3 s, because a brief
    // overshoot of the limit would be missed by looking only at the end.
    float most = 0;
    for (int i = 0; i < 150; ++i) {
        s.frames(1);
        most = std::max(most, std::fabs(joint.angle(2)));
    }
    // The lower bound shows that the falling weight really tipped the plank, and the upper bound
    // grants the joint half a degree beyond its limit.
    EXPECT_GT(most, 12.0f);
    EXPECT_LT(most, 15.5f);
    // A positive turn about z raises the +x end, so a negative angle means that the side with the
    // weight is down.
    EXPECT_LT(joint.angle(2), 0.0f) << "the loaded +x end is down";
    EXPECT_NEAR(plank.transform().position().x, 0.0f, 0.01f);
    EXPECT_NEAR(plank.transform().position().y, 2.0f, 0.01f);
}

TEST(PhysicsComponents, BoxCollider2DFollowsItsObject) {
    PhysicsScene s;
    // The z of 7 must not matter to a 2D ray. With the default size the near edge is at 3 - 0.5 =
    // 2.5, and after scaling x by 3 it is at 3 - 1.5 = 1.5.
    Object& crate = s.make("Crate", {3, 0, 7}, 3);
    auto& box = crate.add_component<BoxCollider2D>();
    auto hit = s.physics().raycast_2d({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &box);
    EXPECT_EQ(hit->object, &crate);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-5f);
    crate.transform().set_local_scale({3, 1, 1});
    hit = s.physics().raycast_2d({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 1.5f, 1e-5f);
    EXPECT_FALSE(s.physics().raycast_2d({0, 0}, {1, 0}, 10, LayerMask::only(1)));
    // Layer 2 is left out unless a mask asks for it, as mainstream engines do.
    crate.set_layer(2);
    crate.transform().set_position({3, 0, 7});  // layers are picked up with moves
    EXPECT_FALSE(s.physics().raycast_2d({0, 0}, {1, 0}, 10));
    EXPECT_TRUE(s.physics().raycast_2d({0, 0}, {1, 0}, 10, LayerMask::everything()));
    box.set_enabled(false);
    EXPECT_FALSE(s.physics().raycast_2d({0, 0}, {1, 0}, 10));
}

TEST(PhysicsComponents, MaterialsInlineAndFromFiles) {
    // The material paths below are relative, so the content root has to be set before the first
    // one is loaded.
    set_content_root(AFUS_CONTENT_DIR);
    PhysicsScene s;
    Object& o = s.make("Crate", {0, 0, 0});
    BoxCollider& c = s.box(o);
    c.set_shared_material({"scenes/samples/physics_ice.material.json"});
    EXPECT_EQ(c.material().dynamic_friction, 0.0f);
    EXPECT_EQ(c.material().friction_combine, CombineMode::Minimum);
    // Asks the physics server as well as the component, because a material that was stored but not
    // passed on would have no effect on contacts.
    EXPECT_EQ(s.physics().server().shape_material(c.shape_id()).friction_combine, CombineMode::Minimum);
    // Created after the good load, so the single expected line can only come from the missing
    // file.
    LogCapture log;
    c.set_shared_material({"scenes/samples/no_such.material.json"});
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains_fragment("no_such.material.json"));
    EXPECT_EQ(c.material().friction_combine, CombineMode::Minimum) << "a bad file changes nothing";
}

TEST(PhysicsComponents, SceneFilesNameEveryField) {
    // Has to run before the lookups by name below, which find the component types in the registry.
    register_physics_components();
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"BoxCollider", {"enabled", "isTrigger", "material", "sharedMaterial", "size", "center"}},
        {"SphereCollider", {"isTrigger", "material", "radius", "center"}},
        {"CapsuleCollider", {"isTrigger", "radius", "height", "direction", "center"}},
        {"MeshCollider", {"isTrigger", "mesh"}},
        {"RigidBody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "interpolation",
                       "collisionDetection", "constraints", "velocity", "angularVelocity"}},
        {"CharacterCapsule", {"enabled", "height", "radius", "center", "stepOffset", "slopeLimit", "skinWidth"}},
        {"ConfigurableJoint", {"connectedBody", "anchor", "xMotion", "yMotion", "zMotion", "angularXMotion",
                               "angularYMotion", "angularZMotion", "linearLimit", "lowAngularXLimit",
                               "highAngularXLimit", "angularYLimit", "angularZLimit", "linearLimitSpring",
                               "angularXLimitSpring", "angularYZLimitSpring"}},
        {"BoxCollider2D", {"size", "offset", "isTrigger"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = TypeRegistry::instance().find(c.type);
        // Stops the test at an unknown type, since the field loop below dereferences the pointer.
        ASSERT_NE(t, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(t->find_field(f), nullptr) << c.type << "." << f;
    }
    // Set by name, as a scene file does, and seen by the physics world.
    PhysicsScene s;
    Object& o = s.make("Crate", {0, 0, 0});
    Component* box = o.add_component(*TypeRegistry::instance().find("BoxCollider"));
    const FieldInfo* size = box->type().find_field("size");
    // A setter returns an error text, and an empty one means success. The box then spans x = -2 to
    // 2, so the ray from -5 travels 3 m.
    EXPECT_EQ(size->set(box->type().self(box), Value::vector(Vec3{4, 1, 1})), "");
    auto hit = s.physics().raycast({-5, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
    const FieldInfo* material = box->type().find_field("material");
    // Only one key is given, so a material map may be partial.
    std::string error = material->set(box->type().self(box), Value::map({{"frictionCombine", Value::string("Maximum")}}));
    EXPECT_EQ(error, "");
    EXPECT_EQ(static_cast<BoxCollider*>(box)->material().friction_combine, CombineMode::Maximum);
}

}  // namespace
}  // namespace afus::test
