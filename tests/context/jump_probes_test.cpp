// The jump catch (sotiRayCastt) and its surface probe (tOUCHEsOLL).
#include "context/soti_ray_castt.h"
#include "context/touche_soll.h"
#include "probes_fixture.h"

namespace afus::test {
namespace {

// The surface probe looks straight down from the probe object onto the
// ground below it; the catch probe looks ahead at a box.
class JumpCatch : public ProbeStage {
protected:
    Object& feet = world.create_object("Feet");
    tOUCHEsOLL& surface = feet.add_component<tOUCHEsOLL>();
    sotiRayCastt& catcher = probe.add_component<sotiRayCastt>();
    Object& ground = world.create_object("Ground");

    JumpCatch() {
        feet.transform().set_euler_angles({90, 0, 0});  // forward turned to -y
        surface.dastons = 1.0f;
        surface.layermask = LayerMask::everything();
        catcher.player = &animator;
        catcher.ooo = &surface;
        catcher.dastons = 1.0f;
        catcher.layermask = LayerMask::everything();
        ground.transform().set_position({0, -0.75f, 0});
        ground.add_component<BoxCollider>().set_size({0.5f, 0.5f, 0.5f});
    }
};

TEST_F(JumpCatch, SurfaceProbeFollowsTheLastUntaggedHit) {
    // Each row: what lies under the feet, then the flag after that frame.
    struct Row {
        const char* ground;  // a tag, or nullptr for nothing below
        bool tochi;
    };
    const Row rows[] = {{"Untagged", true}, {"Box", true},  {nullptr, false},
                        {"Box", false},     {"Untagged", true}, {nullptr, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ground ? r.ground : "nothing");
        ground.set_active(r.ground != nullptr);
        if (r.ground) ground.set_tag(r.ground);
        run();
        EXPECT_EQ(surface.tochi, r.tochi);
    }
}

TEST_F(JumpCatch, SurfaceProbeTagsABodysColliderByTheBody) {
    // The ground is a tagged body whose collider sits on an untagged child.
    ground.get_component<BoxCollider>()->set_enabled(false);
    ground.set_tag("Box");
    ground.add_component<RigidBody>().set_is_kinematic(true);
    Object& part = world.create_object("Part", &ground);
    part.add_component<BoxCollider>().set_size({0.5f, 0.5f, 0.5f});
    run();
    EXPECT_FALSE(surface.tochi);
    ground.set_tag("Untagged");
    part.set_tag("Box");
    run();
    EXPECT_TRUE(surface.tochi);
}

TEST_F(JumpCatch, CatchesRunningJumpsAndStandingJumpsFromPlainGround) {
    struct Case {
        const char* state;
        const char* ground;  // under the feet
        bool caught;
    };
    for (Case c : {Case{"sotiRun", "Untagged", true}, Case{"sotiRun", "Box", true},
                   Case{"Edelsoti", "Untagged", true}, Case{"Edelsoti", "Box", false},
                   Case{"Blend Tree", "Untagged", false}, Case{"sotiIri", "Untagged", false}}) {
        SCOPED_TRACE(testing::Message() << c.state << " over " << c.ground);
        Object& box = target("Box", 0.8f, "Box");
        ground.set_tag(c.ground);
        surface.tochi = false;
        play(c.state);
        run(6);  // at least four physics steps
        EXPECT_EQ(journal(box).count("SoTiBox") > 0, c.caught);
        world.destroy(box);
        run();
    }
}

TEST_F(JumpCatch, StandingJumpWithoutSurfaceProbeIsNeverCaught) {
    Object& box = target("Box", 0.8f, "Box");
    catcher.ooo = nullptr;
    play("Edelsoti");
    run(6);
    EXPECT_EQ(journal(box).count("SoTiBox"), 0);
    play("sotiRun");
    run(6);
    EXPECT_GT(journal(box).count("SoTiBox"), 0);
}

}  // namespace
}  // namespace afus::test
