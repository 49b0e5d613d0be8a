// Pieces that read another subsystem's state: the struck stone's bounce, the
// swap on a spent enemy life, the colliders dropped at death.
#include <gtest/gtest.h>

#include "enemies/hurt_reactions.h"
#include "hazards/death/game_overr.h"
#include "platform/animation/animation_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "puzzles/activations/reactions.h"

namespace afus {
namespace {

// Checks pieces whose behaviour hangs on a value kept elsewhere: an enemy's mo or the matt flag of
// GameOverr. The tests set that value directly, so no fight or death has to be played. Bounces are
// started by calling the mover, while the swap and the collider removal notice the change by
// themselves in a later frame. Frames are 1/60 s, and the long runs of them place each check
// inside one phase of a motion or a lifetime.
struct Reactions : ::testing::Test {
    void SetUp() override { register_physics_components(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step_frame(1.0f / 60.0f);
    }
    LogCapture log;
    World world;
};

TEST_F(Reactions, AStruckStoneBouncesOnceAtATimeAndShowsTheWoundOnlyWhileItsEnemyLives) {
    std::string error;
    auto controller = parse_controller(R"({ "parameters": [], "layers": [ { "defaultState": "walk", "states": [
        { "name": "walk", "loop": true, "length": 1 }, { "name": "nnSon", "loop": true, "length": 1 } ] } ] })",
                                       "wahche.controller.json", error);
    ASSERT_TRUE(controller) << error;
    // The same bounce is run against a living and a dead enemy. Only the wound animation may
    // differ: 50 plays nnSon, while 0 leaves the enemy in walk.
    struct Case {
        int life;
        const char* state;
    } cases[] = {{50, "nnSon"}, {0, "walk"}};
    for (const Case& c : cases) {
        // Both cases share the world, so each builds its own stone and enemy.
        Object& o = world.create_object("Stone");
        o.transform().set_position({4, 1, 0});
        auto& source = o.add_component<AudioSource>();
        source.play_on_start = false;
        auto& mover = o.add_component<ObjectMover>();
        mover.upSound = AssetRef{"generated:up"};
        mover.downSound = AssetRef{"generated:down"};
        auto& wahche = world.create_object("Enemy").add_component<Animator>();
        wahche.set_controller(controller);
        auto& fin = wahche.object().add_component<BliSEwaHCHE>();
        fin.mo = c.life;
        mover.wahche = &wahche;
        mover.FIN = &fin;
        frames(1);
        mover.MoveUpAndReturn();
        frames(1);
        EXPECT_EQ(wahche.current_state_name(), c.state) << c.life;
        EXPECT_EQ(source.clip.path, "generated:up");
        frames(14);
        mover.MoveUpAndReturn();  // the sword still touches it mid-bounce: ignored
        // Frame 31 after the first call, 0.52 s. The stone is 2 m above its rest height of 1, so
        // the call made at frame 15 has not restarted the rise.
        frames(16);
        EXPECT_NEAR(o.transform().position().y, 3, 1e-4f) << "at the top after 0.5 s";
        // Frame 86, 1.43 s: just before the stay ends at 1.5 s, so the clip must still be the
        // upward one.
        frames(55);
        EXPECT_NEAR(o.transform().position().y, 3, 1e-4f) << "staying 1 s";
        EXPECT_EQ(source.clip.path, "generated:up");
        // Frame 96, 1.6 s: the way down has begun and has changed the clip.
        frames(10);
        EXPECT_EQ(source.clip.path, "generated:down");
        EXPECT_LT(o.transform().position().y, 3);
        frames(30);
        EXPECT_NEAR(o.transform().position().y, 1, 1e-4f);
        EXPECT_FALSE(mover.isMoving);
        // A bounce queued by the second call would have the stone at the top again by now, one
        // second after its return.
        frames(60);
        EXPECT_NEAR(o.transform().position().y, 1, 1e-4f) << "no second bounce was queued";
    }
}

TEST_F(Reactions, AStoneSwitchedOffMidBounceIsBackAtRestAndBouncesAgain) {
    Object& o = world.create_object("Stone");
    o.transform().set_position({4, 1, 0});
    auto& mover = o.add_component<ObjectMover>();
    frames(1);
    mover.MoveUpAndReturn();
    // A third of a second, still on the way up.
    frames(20);
    // Switching off clears the flag and puts the stone back inside the call. Without that the next
    // bounce would be refused, or would start from the wrong height.
    o.set_active(false);
    EXPECT_FALSE(mover.isMoving);
    EXPECT_EQ(o.transform().position(), (Vec3{4, 1, 0}));
    o.set_active(true);
    mover.MoveUpAndReturn();
    frames(31);
    EXPECT_NEAR(o.transform().position().y, 3, 1e-4f);
}

TEST_F(Reactions, ASpentLifeHidesOneObjectAndLeavesOneTimedCopyOnce) {
    Object& t = world.create_object("Bones");
    t.set_template(true);
    Object& point = world.create_object("Point");
    point.transform().set_position({7, 0, 0});
    Object& living = world.create_object("Living");
    auto& life = world.create_object("Enemy").add_component<BliSEwaHCHE>();
    auto& swap = world.create_object("Swap").add_component<SpawnAndHide>();
    swap.templateToSpawn = &t;
    swap.spawnPoint = &point;
    swap.objectToHide = &living;
    swap.bbb = &life;
    life.mo = 0;
    // Exactly 0 must not trigger the swap; it takes a value below 0, as the -7 further down shows.
    frames(2);
    std::size_t before = world.object_count();
    EXPECT_TRUE(living.active_self()) << "a life of 0 is not spent yet";
    life.mo = -7;
    frames(1);
    EXPECT_FALSE(living.active_self());
    EXPECT_EQ(world.object_count(), before + 1);
    EXPECT_EQ(world.roots().back()->transform().position(), (Vec3{7, 0, 0}));
    // A further drop must not make a second copy.
    life.mo = -14;
    // 178 frames after the copy appeared are 2.97 s, and three more reach 3.02 s, so its 3 s end
    // between the two counts.
    frames(60 * 3 - 2);
    EXPECT_EQ(world.object_count(), before + 1) << "one copy, kept for 3 s";
    frames(3);
    EXPECT_EQ(world.object_count(), before);
}

TEST_F(Reactions, CollidersHereAndBelowGoOnlyOnceThePlayerIsDead) {
    auto& over = world.create_object("Player").add_component<GameOverr>();
    Object& trap = world.create_object("Trap");
    trap.add_component<BoxCollider>();
    Object& blade = world.create_object("Blade");
    // The child is a trigger and inactive, so a search that skipped either kind would leave its
    // collider behind.
    blade.set_parent(&trap);
    blade.add_component<SphereCollider>().set_is_trigger(true);
    blade.set_active(false);
    trap.add_component<RemoveAllColliders>().vv = &over;
    frames(3);
    EXPECT_NE(trap.get_component<Collider>(), nullptr);
    over.matt = true;
    // Asking for the base type Collider finds a box or a sphere. Null means that the components
    // were removed, not just disabled.
    frames(2);
    EXPECT_EQ(trap.get_component<Collider>(), nullptr);
    EXPECT_EQ(blade.get_component<Collider>(), nullptr) << "an inactive child's too";
}

}  // namespace
}  // namespace afus
