// Health and damage: the hurt volume and the energy pickup on the player's
// health, the destructible target's health, and the spider's life.
#include <gtest/gtest.h>

#include "death_fixture.h"
#include "hazards/death/health.h"
#include "hazards/death/player_health.h"
#include "platform/animation/animation_controller.h"
#include "platform/audio/audio_source.h"
#include "progress/sound_hubs.h"

namespace afus {
namespace {

using test::DeathTest;

// ---------------------------------------------------------------- blisiPlayer
TEST_F(DeathTest, AHurtVolumeTakesAHundredWithTheHurtStateAndMortFollows) {
    Object& thorns = volume("Thorns", {0, 0.5f, 0});
    auto& hurt = thorns.add_component<blisiPlayer>();
    hurt.bb = &health;
    hurt.PLAYER = &animator;
    // The crate has a collider but is not the player. It is the control visitor that must leave
    // the health at 60.
    Object& crate = world.create_object("Crate");
    crate.add_component<BoxCollider>();
    run();
    health.Vida = 60;
    enter(thorns, &crate);
    EXPECT_FLOAT_EQ(health.Vida, 60);
    // Called without a visitor, enter sends in the player: 60 - 100 = -40. The hurt state is set
    // during the contact itself, before a frame runs.
    enter(thorns);
    EXPECT_FLOAT_EQ(health.Vida, -40) << "no lower cap";
    EXPECT_EQ(state(), "BLISII");
    // GameOverr now sees health below 1 and replaces the hurt state with "MORT". The dead flag
    // needs one more frame, because it is read from the animator's state.
    run();
    EXPECT_EQ(state(), "MORT");
    EXPECT_FLOAT_EQ(health.BloodPlayer->fill_amount(), 0);
    run();
    EXPECT_TRUE(health.matt);

    // Dead: the hurt state would lead back to locomotion, so it is not forced.
    enter(thorns);
    EXPECT_FLOAT_EQ(health.Vida, -40);
    // Sixty frames leave time for a way back to locomotion to show, had the second contact forced
    // the hurt state. The health also stays at -40 instead of dropping to -140.
    run(60);
    EXPECT_EQ(state(), "MORT");
}

// ---------------------------------------------------------------- plusEnirj
TEST_F(DeathTest, AnEnergyPickupIsTakenOnceAndHealthAboveFullIsCutBack) {
    Object& sounds = world.create_object("Sounds");
    sounds.add_component<AudioSource>();
    auto& board = sounds.add_component<SonCoinsSc>();
    Object& pickup = volume("Energy", {0, 0.5f, 0});
    auto& energy = pickup.add_component<plusEnirj>();
    energy.pluseEnj = &health;
    energy.Plus = 30;
    energy.cc = &board;
    Object& crate = world.create_object("Crate");
    crate.add_component<BoxCollider>();
    run();
    // Starting at 90 makes the pickup overshoot: 90 + 30 = 120. The pickup does not cap the
    // health; GameOverr cuts it to 100 in the next frame, so 120 can be seen until then.
    health.Vida = 90;
    enter(pickup, &crate);
    EXPECT_TRUE(pickup.active_self());
    enter(pickup);
    EXPECT_FALSE(pickup.active_self());
    EXPECT_FLOAT_EQ(health.Vida, 120);
    // The pickup is already inactive here, yet the event still reaches it. Taking it twice would
    // give 150.
    enter(pickup);  // a second event in the same step
    EXPECT_FLOAT_EQ(health.Vida, 120);
    run();
    EXPECT_FLOAT_EQ(health.Vida, 100);
    EXPECT_FLOAT_EQ(health.BloodPlayer->fill_amount(), 1);
    EXPECT_EQ(state(), "Blend Tree");
}

// ---------------------------------------------------------------- Health
TEST_F(DeathTest, ATargetTakesFourStrokesOfTwentyFiveAndIsDestroyedAtTheEndOfTheFrame) {
    Object& barrel = world.create_object("Barrel");
    auto& life = barrel.add_component<Health>();
    run();
    EXPECT_FLOAT_EQ(life.currentHealth, 100);
    // Three strokes leave 100 - 75 = 25, so there is no death yet. The fourth reaches exactly 0,
    // and that already counts as dying.
    for (int i = 0; i < 3; ++i) life.TakeDamage(25);
    EXPECT_TRUE(log.contains("Barrel took 25 damage. Remaining health: 25"));
    EXPECT_FALSE(log.contains("Barrel died."));
    life.TakeDamage(25);
    EXPECT_TRUE(log.contains("Barrel took 25 damage. Remaining health: 0"));
    EXPECT_EQ(log.count("Barrel died."), 1u);
    // The barrel is destroyed only at the end of the frame, so life is still valid for this call.
    // The health has no floor: 0 - 12.5 = -12.5.
    life.TakeDamage(12.5f);  // the same frame: counted and logged again
    EXPECT_TRUE(log.contains("Barrel took 12.5 damage. Remaining health: -12.5"));
    EXPECT_EQ(log.count("Barrel died."), 2u);
    // The ObjectRef is taken while the barrel still exists and turns false once it is destroyed.
    // After the run, the plain references barrel and life must not be used.
    ObjectRef gone(&barrel);
    run();
    EXPECT_FALSE(gone);
}

// ---------------------------------------------------------------- EnirjeSpedd
class SpiderTest : public DeathTest {
protected:
    Object& spider = world.create_object("Spider");
    Animator& spiderAnimator = spider.add_component<Animator>();
    EnirjeSpedd& life = spider.add_component<EnirjeSpedd>();

    SpiderTest() {
        std::string error;
        // The controller has no transitions, so a state changes only when something plays another
        // one. A spider that was hit therefore stays in "blisi" until the test moves it on.
        spiderAnimator.set_controller(parse_controller(R"({ "layers": [ { "defaultState": "walk", "states": [
            { "name": "walk", "length": 1, "loop": true }, { "name": "atackGouche", "length": 1, "loop": true },
            { "name": "blisi", "length": 1, "loop": true }, { "name": "morte", "length": 1 } ] } ] })",
                                                       "spider.controller.json", error));
        EXPECT_EQ(error, "");
        life.sppd = &spiderAnimator;
        // This is the player's animator, not the spider's: blise looks at the player's state to
        // decide whether a stroke lands and how much it takes.
        life.player = &animator;
    }
};

TEST_F(SpiderTest, StrokesAndProjectilesHurtOnlyAWalkingOrAttackingSpider) {
    struct Case {
        const char* spider;
        const char* player;  // the player's state at the stroke; "" for a projectile
        int life;            // left of 100
        const char* after;
    };
    // From 100, "attack1" takes 25, "attack4" takes 100 and a projectile takes 50. A player who is
    // not attacking takes nothing, and a spider in "blisi" or "morte" loses nothing. The "attack4"
    // row ends in "blisi" although no life is left, because "morte" is forced by the frame update
    // and no frame runs here.
    const Case cases[] = {
        {"walk", "attack1", 75, "blisi"},      {"atackGouche", "attack1", 75, "blisi"},
        {"walk", "attack4", 0, "blisi"},       {"walk", "Blend Tree", 100, "walk"},
        {"blisi", "attack1", 100, "blisi"},    {"morte", "attack4", 100, "morte"},
        {"walk", "", 50, "blisi"},             {"atackGouche", "", 50, "blisi"},
        {"blisi", "", 100, "blisi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spider) + " / " + c.player);
        life.VidaSpder = 100;
        spiderAnimator.play(c.spider);
        // For a projectile the player is put in "Blend Tree", a state in which a stroke does
        // nothing, so the loss of 50 cannot depend on an attack.
        play(std::string_view(c.player).empty() ? "Blend Tree" : c.player);
        if (std::string_view(c.player).empty()) life.bliseRasass();
        else life.blise();
        EXPECT_EQ(life.VidaSpder, c.life);
        EXPECT_EQ(spiderAnimator.current_state_name(), c.after);
    }
}

TEST_F(SpiderTest, TheSpiderStaysOnItsDepthAndDiesForGoodWithNoLifeLeft) {
    spider.transform().set_position({3, 1, 4});
    // The frame moves z from 4 to the fixed depth and leaves x alone.
    run();
    EXPECT_FLOAT_EQ(spider.transform().position().z, -0.562f);
    EXPECT_FLOAT_EQ(spider.transform().position().x, 3);
    for (int i = 0; i < 2; ++i) {
        // A hit leaves the spider in "blisi", where further hits are ignored. Going back to "walk"
        // lets the second projectile count: 100 - 50 - 50 = 0.
        spiderAnimator.play("walk");
        life.bliseRasass();
    }
    EXPECT_EQ(life.VidaSpder, 0);
    run();
    EXPECT_EQ(spiderAnimator.current_state_name(), "morte");
    spiderAnimator.play("walk");
    run();
    EXPECT_EQ(spiderAnimator.current_state_name(), "morte") << "forced again every frame";
}

TEST_F(DeathTest, TheMarkersAndUnsetReferencesDoNothing) {
    Object& o = volume("Bare", {0, 0.5f, 0});
    o.add_component<EnemyHealth>();
    o.add_component<blisiPlayer>();
    o.add_component<plusEnirj>();
    auto& spider = o.add_component<EnirjeSpedd>();
    run();
    // The player walks into the volume while each component on it has its references unset.
    // Neither this contact nor the direct calls below may change the health or write to the log.
    enter(o);
    spider.blise();
    spider.bliseRasass();
    run();
    EXPECT_FLOAT_EQ(health.Vida, 100);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace afus
