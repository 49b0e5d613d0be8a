// Root motion of a character goes through its capsule, so the level stops it.
#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace afus {
namespace {

class CapsuleRootMotion : public test::AnimatorFixture {
protected:
    CharacterCapsule* capsule = nullptr;

    void SetUp() override {
        test::AnimatorFixture::SetUp();
        Object& floor = world.create_object("Floor");
        floor.transform().set_position({0, -0.5f, 0});
        floor.add_component<BoxCollider>().set_size({40, 1, 4});
        // The player's capsule, as the levels size it.
        capsule = &hero.add_component<CharacterCapsule>();
        capsule->set_height(1.39f);
        capsule->set_radius(0.14f);
        capsule->set_center({0, 0.74f, 0});
        hero.transform().set_position({0, 0.01f, 0});
        face_right();
        animator.play("walk");  // 1.5 m/s forward
    }
    void wall_at(float x) {
        Object& wall = world.create_object("Wall");
        wall.transform().set_position({x, 1.5f, 0});
        wall.add_component<BoxCollider>().set_size({0.2f, 3, 4});
    }
};

TEST_F(CapsuleRootMotion, WalkingIntoAWallStopsAtIt) {
    wall_at(1.0f);
    run(120);  // 2 s: 3 m of walking if nothing were there
    const float x = hero.transform().position().x;
    EXPECT_LT(x, 1.0f - 0.1f - 0.14f + 0.01f);  // the wall's face minus the radius
    EXPECT_GT(x, 0.5f);                          // it did walk up to it
}

TEST_F(CapsuleRootMotion, WithoutAWallItWalksTheWholeWay) {
    run(120);
    EXPECT_NEAR(hero.transform().position().x, 3.0f, 0.02f);
}

TEST_F(CapsuleRootMotion, ADisabledCapsuleLeavesTheTransformToRootMotion) {
    wall_at(1.0f);
    capsule->set_enabled(false);  // a capsule-off state: the move goes through walls
    run(120);
    EXPECT_NEAR(hero.transform().position().x, 3.0f, 0.02f);
}

}  // namespace
}  // namespace afus
