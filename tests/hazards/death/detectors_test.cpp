// The death detectors: what each forces, what it takes off the body, when it
// stays quiet (a dead player, a stranger, a body at rest), and the lives
// check at the end of a death.
#include <gtest/gtest.h>

#include <memory>

#include "camera/camera_player.h"
#include "death_fixture.h"
#include "hazards/death/death_on_trigger.h"
#include "hazards/death/forced_deaths.h"
#include "hazards/death/hit_by_collider.h"
#include "hazards/death/jump_death_by_animation.h"
#include "hazards/death/player_death.h"
#include "platform/input/input_system.h"
#include "player/graviti.h"
#include "player/ground_checks.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"
#include "progress/save_player.h"
#include "progress/sihaaa.h"

namespace afus {
namespace {

using test::DeathStage;
using test::DeathTest;

// ---------------------------------------------------------------- PlayerDeath
class PlayerDeathTest : public DeathTest {
protected:
    static constexpr int kDeadly = 12;
    PlayerDeath& sweep = hero.add_component<PlayerDeath>();
    Object& rig = world.create_object("Camera Rig");
    Object& hud = world.create_object("Jump Button");

    PlayerDeathTest() {
        // The sweep looks at this one layer, so a test chooses whether an obstacle kills by the
        // layer it puts it on.
        sweep.deathLayer = LayerMask::only(kDeadly);
        sweep.PL = &animator;
        sweep.came = ObjectRef(&rig);
        sweep.objectsToDisable = {ObjectRef(&hud)};
        rig.add_component<CameraPlayer>();
    }
    Object& deadly(float x) {
        Object& o = world.create_object("Spikes");
        o.set_layer(kDeadly);
        o.transform().set_position({x, 0.5f, 0});
        // The box is 5 cm thick and reaches from the floor to y 1, across the capsule's path but
        // easy to step over within one frame.
        o.add_component<BoxCollider>().set_size({0.05f, 1, 2});
        return o;
    }
};

TEST_F(PlayerDeathTest, ADeadlyColliderPassedThroughBetweenTwoFramesKills) {
    run();
    // The spikes appear two metres away from a player at rest, and three frames without a death
    // show that their presence alone does not kill.
    deadly(2);
    run(3);
    EXPECT_FALSE(log.contains("Player Died"));
    // The spikes fill x 1.975 to 2.025, and the capsule of radius 0.15 touches them neither at 0
    // nor at 4. An overlap test at either end would miss them, so the death has to come from the
    // path between the two positions.
    hero.transform().set_position({4, 0, 0});  // one frame's jump over the spikes
    run();
    EXPECT_TRUE(log.contains("Player Died"));
    EXPECT_EQ(state(), "agheliAmathe");
    EXPECT_FALSE(hud.active_self());
    EXPECT_FALSE(rig.get_component<CameraPlayer>());
    EXPECT_FALSE(has<Graviti>());
    EXPECT_FALSE(has<CharacterCapsule>());
    EXPECT_FALSE(has<GroundCheckWithRaycast>()) << "the ground check hangs on a child probe";
    // The sweep forces the death state, and GameOverr raises matt when it sees that state, so one
    // more frame is given before the flag is checked.
    run();
    EXPECT_TRUE(health.matt);
}

TEST_F(PlayerDeathTest, TheResumedPositionAppliedAtStartIsNoTravelThroughTheSpikes) {
    namespace k = progress_keys;
    // The saved place is beyond the spikes at 2, so the move from 0 to 6 crosses them just as a
    // fatal jump would.
    prefs().set_float(k::player_x, 6);
    prefs().set_float(k::player_y, 0);
    prefs().set_float(k::player_z, 0);
    deadly(2);
    world.create_object("Progress").add_component<SavePlayer>().player = ObjectRef(&hero);
    run(3);
    EXPECT_NEAR(hero.transform().position().x, 6, 1e-4f) << "the save point's place, applied after the sweep's start";
    EXPECT_FALSE(log.contains("Player Died"));
    // The preference store outlives this test, and a SavePlayer in a later one would move its
    // player to the saved place.
    for (std::string_view key : {k::player_x, k::player_y, k::player_z}) prefs().delete_key(key);
}

TEST_F(PlayerDeathTest, ABodyAtRestSweepsNothingEvenAgainstADeadlyCollider) {
    // The box spans x 0.075 to 0.125, within the capsule's radius of 0.15. The two overlap from
    // the first frame, yet with no movement there is no path to sweep.
    deadly(0.1f);  // inside the test capsule's reach from the start
    run(5);
    EXPECT_FALSE(log.contains("Player Died"));
    EXPECT_EQ(state(), "Blend Tree");
    EXPECT_TRUE(has<Graviti>());
}

TEST_F(PlayerDeathTest, OtherLayersDoNotKill) {
    run();
    deadly(2).set_layer(0);
    // This is the same jump that kills in the first test, so the layer is the one thing that
    // spares the player.
    hero.transform().set_position({4, 0, 0});
    run();
    EXPECT_FALSE(log.contains("Player Died"));
}

TEST(PlayerDeathLives, RistpartiShowsTheGameOverOnlyWithNoLivesLeftAndNeverSpendsOne) {
    struct Case {
        bool has_lives;
        int forsa;
        bool game_over;
    };
    // Zero and below mean no lives left, and 1 is the first value that reloads. Without a lives
    // component the level is loaded again too, whatever forsa says.
    for (const Case c : {Case{true, 0, true}, Case{true, -1, true}, Case{true, 1, false}, Case{true, 3, false},
                         Case{false, 0, false}}) {
        SCOPED_TRACE(c.forsa);
        DeathStage stage;
        PlayerDeath& deaths = stage.hero.add_component<PlayerDeath>();
        Object& screen = stage.world.create_object("Game Over");
        Object& music = stage.world.create_object("Music");
        screen.set_active(false);
        deaths.GaMEoVER = ObjectRef(&screen);
        deaths.music = ObjectRef(&music);
        Object& livesObject = stage.world.create_object("Lives");
        Sihaaa& lives = livesObject.add_component<Sihaaa>();
        // The count is written after the first frame, so nothing that Sihaaa does when it starts
        // can replace the value of the case.
        stage.run();
        lives.forsa = c.forsa;
        if (c.has_lives) deaths.ss = &lives;
        deaths.ristparti();
        EXPECT_EQ(screen.active_self(), c.game_over);
        // The two outcomes exclude each other: the game over screen comes up and silences the
        // music with no load pending, or the level loads and both objects stay as they were.
        EXPECT_EQ(music.active_self(), !c.game_over);
        EXPECT_EQ(stage.scenes().load_pending(), !c.game_over) << "otherwise the level again at once";
        EXPECT_EQ(lives.forsa, c.forsa);
    }
}

// ---------------------------------------------------------------- DeathOnTrigger
TEST_F(DeathTest, ADeathZoneReloadsAtOnceAndTakesTheBodysMovementOff) {
    DeathOnTrigger& zones = hero.add_component<DeathOnTrigger>();
    run();
    // The test did not set this reference, so the component must have found the capsule on its own
    // object.
    EXPECT_EQ(zones.characterController.get(), &capsule);
    Object& harmless = volume("Water", {0, 0.5f, 0});
    // DeathOnTrigger sits on the player, so the event goes to it directly with the zone's
    // collider. The enter helper works the other way round, from the volume to the player.
    zones.on_trigger_enter(*harmless.get_component<Collider>());
    EXPECT_FALSE(scenes().load_pending());

    Object& zone = volume("Pit", {0, 0.5f, 0});
    // The water and the pit have the same place and size, so the tag alone decides which one
    // kills.
    zone.set_tag("DeathZone");
    zones.on_trigger_enter(*zone.get_component<Collider>());
    EXPECT_TRUE(scenes().load_pending());
    EXPECT_FALSE(has<Graviti>());
    EXPECT_FALSE(has<CharacterCapsule>());
    EXPECT_FALSE(has<GroundCheckWithRaycast>());
    EXPECT_EQ(state(), "Blend Tree") << "no death state, no game over";
}

TEST(DeathOnTriggerStates, TheDeathStatesTakeGravityAndTheCapsuleOffButNotTheGroundCheck) {
    struct Case {
        const char* state;
        bool removed;
    };
    // Three states take the movement off. MortL9ODAM is a death state as well but is not among
    // them, so its row guards against widening the list.
    for (const Case c : {Case{"bommmmb", true}, Case{"MORT", true}, Case{"agheliAmathe", true},
                         Case{"MortL9ODAM", false}, Case{"BLISII", false}, Case{"Blend Tree", false}}) {
        SCOPED_TRACE(c.state);
        DeathStage stage;
        stage.hero.add_component<DeathOnTrigger>().cc = &stage.animator;
        stage.run();
        stage.play(c.state);
        stage.run();
        EXPECT_EQ(stage.has<Graviti>(), !c.removed);
        EXPECT_EQ(stage.has<CharacterCapsule>(), !c.removed);
        // A death zone removes the ground check as well, so the two paths of this component take
        // different sets of components off.
        EXPECT_TRUE(stage.has<GroundCheckWithRaycast>());
    }
}

// ---------------------------------------------------------------- HitByCollider
TEST(HitByColliderSides, TheHazardInFrontThrowsThePlayerBackAndOneBehindOrBesideThrowsItForward) {
    struct Case {
        Vec3 hazard;  // the player stands at the origin facing +x
        const char* death;
    };
    // The side follows from the hazard's direction against the player's forward axis, +x. A hazard
    // at x 1 is ahead and one at x -1 behind. One at z 1 has no part along +x, and that zero falls
    // on the side of behind.
    for (const Case c : {Case{{1, 0.7f, 0}, "bommmmb"}, Case{{-1, 0.7f, 0}, "MortL9ODAM"},
                         Case{{0, 0, 1}, "MortL9ODAM"} /* exactly the threshold: behind */}) {
        SCOPED_TRACE(c.death);
        DeathStage stage;
        Object& hazard = stage.volume("Blade", c.hazard);
        Object& edge = stage.world.create_object("Edge", &hazard);
        edge.add_component<SphereCollider>().set_is_trigger(true);
        auto& hit = hazard.add_component<HitByCollider>();
        hit.PL = &stage.animator;
        hit.ff = &stage.health;
        stage.run();
        // This hazard is driven through the stay event, whereas HitByCollider22 below strikes on
        // enter.
        stage.stay(hazard);
        EXPECT_EQ(stage.state(), c.death);
        // The player's capsule is switched off but kept, while the hazard loses its colliders
        // altogether and so cannot strike again.
        EXPECT_FALSE(stage.capsule.enabled());
        EXPECT_FALSE(hazard.get_component<Collider>());
        EXPECT_FALSE(edge.get_component<Collider>()) << "its children's colliders go too";
        EXPECT_EQ(stage.log.contains("اللاعب يدير ظهره للكوليدر → موت من الخلف"),
                  std::string_view(c.death) == "MortL9ODAM");
    }
}

TEST_F(DeathTest, HitByColliderLeavesADeadPlayerAndStrangersAlone) {
    Object& hazard = volume("Blade", {1, 0.7f, 0});
    auto& hit = hazard.add_component<HitByCollider>();
    hit.PL = &animator;
    hit.ff = &health;
    Object& stranger = world.create_object("Crate");
    stranger.add_component<BoxCollider>();
    run();
    stay(hazard, &stranger);
    EXPECT_EQ(state(), "Blend Tree");
    // Only the flag is raised and the animator stays in Blend Tree, so it is matt that must hold
    // the hit back, not a death state.
    health.matt = true;
    stay(hazard);
    EXPECT_EQ(state(), "Blend Tree");
    EXPECT_TRUE(capsule.enabled());
    EXPECT_TRUE(hazard.get_component<Collider>()) << "still armed";
}

// ---------------------------------------------------------------- HitByCollider22
TEST(HitByCollider22Sides, ThePlayerFacingTheOncomingHazardDiesThrownBackAndOtherwiseThrownForward) {
    struct Case {
        bool body;
        Vec3 motion;  // the hazard's velocity, or its forward axis without a body (yaw degrees in x)
        const char* death;
        const char* line;
    };
    // With a body the velocity decides, and without one the forward axis does. Yaw -90 points
    // along -x, against the player's facing, and counts as a hit from the front just as a velocity
    // of -3 in x does. Motion along +x means that the hazard comes from behind, and the y part in
    // the second row does not change that.
    const Case cases[] = {
        {true, {-3, 0, 0}, "bommmmb", "✅ موت من الأمام"},
        {true, {3, 1, 0}, "MortL9ODAM", "✅ موت من الخلف"},
        {false, {-90, 0, 0}, "bommmmb", "✅ موت من الأمام"},
        {false, {90, 0, 0}, "MortL9ODAM", "✅ موت من الخلف"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.death);
        DeathStage stage;
        Object& hazard = stage.volume("Log", {0.5f, 0.7f, 0});
        if (c.body) {
            auto& body = hazard.add_component<RigidBody>();
            body.set_use_gravity(false);
            body.set_velocity(c.motion);
        } else {
            hazard.transform().set_euler_angles({0, c.motion.x, 0});
        }
        auto& hit = hazard.add_component<HitByCollider22>();
        stage.run();
        // The physics step in the first frame may have altered the velocity, so the value of the
        // case is set again just before the hit.
        if (c.body) hazard.get_component<RigidBody>()->set_velocity(c.motion);
        stage.enter(hazard);
        EXPECT_TRUE(hit.alreadyHit);
        // No frame has run since the event, so the hit itself sets matt and does not wait for
        // GameOverr to notice a death state.
        EXPECT_TRUE(stage.health.matt) << "dead from the hit on";
        EXPECT_FALSE(stage.capsule.enabled());
        // The collider is switched off but stays on the hazard, unlike with HitByCollider, which
        // removes it.
        EXPECT_FALSE(hazard.get_component<Collider>()->enabled());
        EXPECT_TRUE(stage.log.contains(c.line));
        // Six frames are 0.1 s, twice the length of the fade, so the new state has become the
        // current one by then.
        stage.run(6);  // the 0.05 fade
        EXPECT_EQ(stage.state(), c.death);
    }
}

TEST_F(DeathTest, HitByCollider22WithoutGameOverrOnThePlayerSaysSoAndStaysArmed) {
    Object& hazard = volume("Log", {0.5f, 0.7f, 0});
    auto& hit = hazard.add_component<HitByCollider22>();
    Object& other = world.create_object("Other Player");
    // The tag and the capsule make this object look like a player, so the missing GameOverr is
    // what stops the hit. The hazard must not be used up by it, which the flag and the enabled
    // collider show.
    other.set_tag("Player");
    other.add_component<CharacterCapsule>();
    run();
    enter(hazard, &other);
    EXPECT_TRUE(log.contains("❌ لم يتم العثور على سكربت GameOverr على اللاعب."));
    EXPECT_FALSE(hit.alreadyHit);
    EXPECT_TRUE(hazard.get_component<Collider>()->enabled());

    health.matt = true;  // the real player, already dead
    enter(hazard);
    EXPECT_FALSE(hit.alreadyHit);
    EXPECT_TRUE(capsule.enabled());
}

// ---------------------------------------------------------------- the forcing detectors
TEST_F(DeathTest, MortSotiKillsOnlyOnARayHitOfASotiMortObject) {
    Object& eye = world.create_object("Eye");
    eye.transform().set_position({0, 0.9f, 0});
    eye.transform().set_euler_angles({0, 90, 0});
    Object& jump = world.create_object("Jump Button");
    auto& ray = eye.add_component<MortSoti>();
    // The ray starts 0.9 m up and points along +x, and the wall's near face is 0.9 m away. Reach
    // and tag are then supplied one after the other, so each is shown to be needed before the hit
    // counts.
    ray.player = &animator;
    ray.nnJumb = ObjectRef(&jump);
    ray.layermask = LayerMask::only(0);
    Object& wall = world.create_object("Wall");
    wall.transform().set_position({1, 0.9f, 0});
    wall.add_component<BoxCollider>().set_size({0.2f, 1, 1});
    run(2);
    EXPECT_FALSE(log.contains("Hit Something")) << "no reach until the scene sets dastons";
    ray.dastons = 2;
    run(2);
    EXPECT_FALSE(log.contains("Hit Something")) << "an untagged wall";
    wall.set_tag("SotiMORT");
    run();
    EXPECT_EQ(log.count("Hit Something"), 1u);
    EXPECT_EQ(state(), "agheliAmathe");
    EXPECT_FALSE(jump.active_self());
    run();
    EXPECT_EQ(log.count("Hit Something"), 2u) << "again every frame the ray hits";
}

TEST_F(DeathTest, ColiderMortGHliAndMorrrrrtttForceTheFallDeath) {
    Object& jump = world.create_object("Jump Button");
    Object& pit = volume("Pit", {0, 0.5f, 0});
    auto& pitDeath = pit.add_component<ColiderMortGHli>();
    pitDeath.PL = &animator;
    pitDeath.jumbbb = ObjectRef(&jump);
    Object& stranger = world.create_object("Crate");
    stranger.add_component<BoxCollider>();
    run();
    // The stranger comes first, while the animator is still in Blend Tree, so that a wrongly
    // forced death would be visible.
    stay(pit, &stranger);
    EXPECT_EQ(state(), "Blend Tree");
    stay(pit);
    EXPECT_EQ(state(), "agheliAmathe");
    EXPECT_FALSE(jump.active_self());

    // The first stage's animator is already in the fall death, so a second stage is needed to see
    // that mortt forces it.
    DeathStage other;
    auto& bound = other.world.create_object("Event").add_component<Morrrrrttt>();
    bound.mortt();  // no animator set: nothing
    bound.player = &other.animator;
    bound.mortt();
    EXPECT_EQ(other.state(), "agheliAmathe");
}

TEST_F(DeathTest, ColiderMorrrttHurtsOnceWithTheContractsHurtStateAndGameOverrEndsItInMort) {
    Object& thorns = volume("Thorns", {0, 0.5f, 0});
    thorns.add_component<AudioSource>();
    auto& hurt = thorns.add_component<coliderMorrrtt>();
    hurt.player = &health;
    hurt.vv = &health;
    hurt.pp = &animator;
    hurt.ghosn = AssetRef{"generated:hurt"};
    run();
    // The test leaves this field unset, so the component has to pick up the AudioSource on its own
    // object at the start.
    EXPECT_TRUE(hurt._audioSource);
    stay(thorns);
    // One strike takes the health from 100 to 0 and plays the hurt state, not a death state. The
    // death is left to GameOverr.
    EXPECT_FLOAT_EQ(health.Vida, 0);
    EXPECT_EQ(state(), "BLISII");
    stay(thorns);
    EXPECT_FLOAT_EQ(health.Vida, 0) << "no health left: no second strike";
    // GameOverr needs two frames: in the first it finds no health left and forces MORT, and in the
    // second it sees MORT and raises matt.
    run();
    EXPECT_EQ(state(), "MORT");
    run();
    EXPECT_TRUE(health.matt);
}

TEST_F(DeathTest, ColiderMorrrttDoesNotStandADeadPlayerUpAgain) {
    Object& thorns = volume("Thorns", {0, 0.5f, 0});
    auto& hurt = thorns.add_component<coliderMorrrtt>();
    hurt.player = &health;
    hurt.vv = &health;
    hurt.pp = &animator;
    // Playing a death state and running one frame is enough for GameOverr to raise matt, which
    // gives a dead player whose health is still 100.
    play("bommmmb");
    run();
    ASSERT_TRUE(health.matt);
    stay(thorns);
    EXPECT_FLOAT_EQ(health.Vida, 100);
    // A forced BLISII would last 0.5 s and then go back to Blend Tree, so after 60 frames, or one
    // second, the dead player would be standing again.
    run(60);  // past the hurt state's return to locomotion, had it been forced
    EXPECT_EQ(state(), "bommmmb");
}

// ---------------------------------------------------------------- references left empty
TEST_F(DeathTest, EveryDetectorWithItsReferencesUnsetSkipsThoseStepsAndStillDoesTheRest) {
    // One volume carries several detectors with nothing assigned, and both events are sent because
    // some of them act on stay and others may act on enter.
    Object& v = volume("Everything", {0, 0.5f, 0});
    v.add_component<HitByCollider>();
    v.add_component<ColiderMortGHli>();
    v.add_component<coliderMorrrtt>();
    v.add_component<MortSoti>().dastons = 5;
    v.add_component<Morrrrrttt>().mortt();
    run();
    stay(v);
    enter(v);
    run();
    EXPECT_EQ(state(), "Blend Tree");
    EXPECT_FLOAT_EQ(health.Vida, 100);
    EXPECT_FALSE(health.matt);
    EXPECT_FALSE(capsule.enabled()) << "HitByCollider still switches the capsule off";
    // Plain lines are allowed here, but a warning or an error about an unset reference fails the
    // test.
    for (const LogLine& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Log) << line.text;
    // The log is emptied so that the last check on it sees nothing but what the sweep writes.
    log.clear();

    // A kill by the sweep with no animator, lives, camera or list: the body's
    // movement still comes off and the line is still logged.
    PlayerDeath& sweep = hero.add_component<PlayerDeath>();
    sweep.deathLayer = LayerMask::only(12);
    Object& spikes = world.create_object("Spikes");
    spikes.set_layer(12);
    spikes.transform().set_position({2, 0.5f, 0});
    spikes.add_component<BoxCollider>().set_size({0.05f, 1, 2});
    run();
    hero.transform().set_position({4, 0, 0});
    run();
    EXPECT_TRUE(log.contains("Player Died"));
    EXPECT_FALSE(has<Graviti>());
    // The animator exists but was not given to the sweep, so no death state is forced even though
    // the movement components are gone.
    EXPECT_EQ(state(), "Blend Tree");
    for (const LogLine& line : log.lines()) EXPECT_EQ(line.text, "Player Died");
    sweep.ristparti();  // no lives component: the level again
    EXPECT_TRUE(scenes().load_pending());
}

// ---------------------------------------------------------------- JumpDeathByAnimation
TEST(JumpDeathByAnimationLanding, AJumpWhoseFallEndsInTheAirIsADeathOnceAndALandedOneIsNot) {
    for (const bool airborne : {true, false}) {
        SCOPED_TRACE(airborne);
        DeathStage stage;
        Object& runner = stage.world.create_object("Runner");
        // At 60 m up the runner cannot reach the floor in the 40 frames of the test. At height 0
        // it stands on the floor, which spans x -20 to 20.
        runner.transform().set_position({-10, airborne ? 60.0f : 0.0f, 0});
        auto& body = runner.add_component<CharacterCapsule>();
        body.set_center({0, 1, 0});
        auto& jumper = runner.add_component<JumpDeathByAnimation>();
        jumper.controller = &body;
        // The fall state is read from the animator given here, which belongs to the stage's player
        // and not to the runner, so the test can play sotiIri on it directly.
        jumper.animator = &stage.animator;
        stage.run(10);
        stage.play("sotiIri");
        // 30 frames are 0.5 s, so the state has ended with a tenth of a second to spare. Those
        // extra frames also give a repeated death the chance to show up in the log count.
        stage.run(30);  // the fall state lasts 0.4 s
        EXPECT_EQ(jumper.isDead, airborne);
        EXPECT_EQ(stage.state(), airborne ? "agheliAmathe" : "sotiIri");
        EXPECT_EQ(stage.log.count("💀 مات: أنهى القفزة بدون أن يلمس الأرض"), airborne ? 1u : 0u);
        // At 3 m/s the 40 frames cover 2 m, from -10 to -8, and 5 cm are allowed for error.
        EXPECT_GT(runner.transform().position().x, -10 + 3 * 40 * DeathStage::kFrame - 0.05f) << "runs along +x";
    }
}

TEST_F(DeathTest, JumpDeathByAnimationJumpsOnSpaceFromTheGround) {
    Object& runner = world.create_object("Runner");
    auto& body = runner.add_component<CharacterCapsule>();
    body.set_center({0, 1, 0});
    auto& jumper = runner.add_component<JumpDeathByAnimation>();
    jumper.controller = &body;
    run(10);
    // The jump is meant to start from the ground, so the test stops here if ten frames were not
    // enough to settle on the floor.
    ASSERT_TRUE(jumper.isGrounded);
    world.system<InputSystem>().feed_key("Space", true);
    run();
    // The key is down for a single frame, so one press has to carry the runner above 1 m without
    // being held.
    world.system<InputSystem>().feed_key("Space", false);
    run(10);
    EXPECT_GT(runner.transform().position().y, 1.0f);
}

}  // namespace
}  // namespace afus
