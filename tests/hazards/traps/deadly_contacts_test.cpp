// The contact traps that kill through the player's animator and health: the
// fan's blade, the bomb and the striking trap, with the level's GameOverr on
// the player as in a level.
#include <gtest/gtest.h>

#include <functional>

#include "hazards/death/game_overr.h"
#include "hazards/death/register_death.h"
#include "hazards/traps/deadly_contacts.h"
#include "platform/audio/audio_source.h"
#include "progress/sound_hubs.h"
#include "traps_stage.h"

namespace afus {
namespace {

// A trap stage whose player carries a GameOverr wired to the player's animator. A trap's effect
// can then be followed through to the forced "MORT" and the dead flag, as the two run in the same
// frames.
class Deadly : public test::TrapStage {
protected:
    // References have to be bound in the constructor, so helper functions build the components.
    // Members are initialised in the order declared here, which puts GameOverr in place before the
    // sounds. The world's objects own both.
    GameOverr& game_over;
    SonCoinsSc& sounds;

    Deadly() : game_over(add_game_over()), sounds(add_sounds()) {}

    GameOverr& add_game_over() {
        register_death_components();
        auto& g = player.add_component<GameOverr>();
        // Through this animator GameOverr forces "MORT" and recognises death states; without it
        // the flag would never be set.
        g.player = &player_animator;
        return g;
    }
    SonCoinsSc& add_sounds() {
        Object& board = make("Sounds", [](Object& o) {
            // A source that played by itself at the start would add to voices(), which the tests
            // use to count the sounds of the traps.
            o.add_component<AudioSource>().play_on_start = false;
            auto& s = o.add_component<SonCoinsSc>();
            s.fannnn = AssetRef{"generated:fan"};
            s.booomm = AssetRef{"generated:explosion"};
        });
        return *board.get_component<SonCoinsSc>();
    }
    std::string state() { return player_animator.current_state_name(); }
};

// Which player each trap leaves alone: (health, dead flag) -> springs?
struct Guard {
    float Vida;
    bool matt;
    bool fan_springs;
    bool bomb_springs;
};
// Health 1 is still alive for both traps. The last row has full health with the flag set, so only
// the flag can be what holds the traps back there.
const Guard kGuards[] = {
    {100, false, true, true},
    {1, false, true, true},
    // No health left but not yet dead (GameOverr's "MORT" is a frame away):
    // the fan holds back, the bomb does not test the health.
    {0, false, false, true},
    {-40, false, false, true},
    // Dead by another hand at full health: neither changes that death.
    {100, true, false, false},
};

TEST_F(Deadly, FanBladeKillsALivePlayerWithHealthLeftAndNobodyElse) {
    for (const Guard& g : kGuards) {
        SCOPED_TRACE(testing::Message() << "Vida " << g.Vida << (g.matt ? ", dead" : ""));
        Object& v = volume("Fan Tip");
        auto& fan = v.add_component<fanmortttt>();
        fan.PL = &player_animator;
        fan.ll = &game_over;
        fan.son = &sounds;
        player_animator.play("Blend Tree");
        // The frame comes before the health and flag are set. With a health of 0 already in place,
        // GameOverr would force "MORT" during it, and the contact would no longer meet the player
        // the row describes.
        run(1);
        game_over.Vida = g.Vida;
        game_over.matt = g.matt;
        // Voices of earlier rows may still be counted, so the check is on the increase, not on the
        // total.
        const int before = voices();
        enter(v, stranger("Enemy"));
        EXPECT_EQ(voices(), before);
        enter(v, player_collider());
        EXPECT_EQ(voices(), before + (g.fan_springs ? 1 : 0)) << "the fan's sound";
        world.destroy(v);
        game_over.Vida = 100;  // so that GameOverr forces nothing of its own this frame
        run(1);
        // For the row with -40 the fan holds back and "Blend Tree" is expected; had the health not
        // been put back to 100, this would read "MORT".
        EXPECT_EQ(state(), g.fan_springs ? "bommmmb" : "Blend Tree");
        // "bommmmb" is a death state, so the frame above raised the flag, and GameOverr does not
        // lower it again. It is cleared here for the next row.
        game_over.matt = false;
    }
}

TEST_F(Deadly, BombGoesOffUnderAPlayerNotYetDead) {
    for (const Guard& g : kGuards) {
        SCOPED_TRACE(testing::Message() << "Vida " << g.Vida << (g.matt ? ", dead" : ""));
        Object& blast = make("Blast", [](Object&) {});
        // The blast starts hidden and the bomb's body visible; going off swaps the two. Both are
        // checked right after the contact, before any frame.
        blast.set_active(false);
        Object& bomb_body = make("Bomb Body", [](Object&) {});
        Object& v = volume("Bomb");
        auto& bomb = v.add_component<bombbb>();
        bomb.PL = &player_animator;
        bomb.booom = blast.ref();
        bomb.son = &sounds;
        bomb.Objbooom = bomb_body.ref();
        bomb.rr = &game_over;
        player_animator.play("Blend Tree");
        run(1);
        game_over.Vida = g.Vida;
        game_over.matt = g.matt;
        enter(v, stranger("Enemy"));
        EXPECT_FALSE(blast.active_self());
        enter(v, player_collider());
        EXPECT_EQ(blast.active_self(), g.bomb_springs);
        EXPECT_EQ(bomb_body.active_self(), !g.bomb_springs);
        game_over.Vida = 100;
        run(1);
        EXPECT_EQ(state(), g.bomb_springs ? "bommmmb" : "Blend Tree");
        game_over.matt = false;
        world.destroy(v);
        world.destroy(blast);
        world.destroy(bomb_body);
        run(1);
    }
}

TEST_F(Deadly, StrikingTrapTakesAllTheHealthAndGameOverrForcesTheDeath) {
    Object& trap_body = make("Trap", [](Object&) {});
    Animator& trap = trap_animator(trap_body);
    Object& v = make("Strike", [&](Object& o) {
        o.add_component<BoxCollider>().set_is_trigger(true);
        o.add_component<AudioSource>().play_on_start = false;
        auto& t = o.add_component<Thakkefatttt>();
        t.ss = &game_over;
        t.thakhefatt = &trap;
        t.atack = AssetRef{"generated:hit"};
        t.Volume = 0.5f;
    });
    run(1);
    enter(v, stranger("Enemy"));
    EXPECT_FLOAT_EQ(game_over.Vida, 100);
    enter(v, player_collider());
    // The strike takes the whole 100 and leaves the player's animation alone. The death comes from
    // GameOverr: "MORT" in the next frame, the flag in the one after.
    EXPECT_FLOAT_EQ(game_over.Vida, 0);
    EXPECT_EQ(voices(), 1);
    run(1);
    EXPECT_EQ(trap.current_state_name(), "2");
    EXPECT_EQ(state(), "MORT") << "forced by GameOverr at the health below 1";
    run(1);
    EXPECT_TRUE(game_over.matt);
    // Dead: the trap strikes again, the body takes no more.
    enter(v, player_collider());
    // The flag is what stops a second loss, which would show here as -100. The sound is not held
    // back by it.
    EXPECT_FLOAT_EQ(game_over.Vida, 0);
    EXPECT_EQ(voices(), 2);
}

TEST_F(Deadly, WithoutGameOverrATrapSaysSoAndStillSprings) {
    Object& fan_volume = volume("Fan Tip");
    // Only the fan is given the player's animator, so the "bommmmb" checked below can come from
    // the fan alone. The player does carry a GameOverr, but none of the three traps is given a
    // reference to it.
    fan_volume.add_component<fanmortttt>().PL = &player_animator;
    Object& bomb_volume = volume("Bomb");
    bomb_volume.add_component<bombbb>();
    Object& strike_volume = volume("Strike");
    strike_volume.add_component<Thakkefatttt>();
    run(1);
    enter(fan_volume, player_collider());
    enter(bomb_volume, player_collider());
    enter(strike_volume, player_collider());
    run(1);
    EXPECT_EQ(state(), "bommmmb");
    EXPECT_TRUE(log.contains("fanmortttt on \"Fan Tip\": no GameOverr (ll); springing without knowing whether the "
                             "player is alive"));
    EXPECT_TRUE(log.contains("bombbb on \"Bomb\": no GameOverr (rr); springing without knowing whether the player "
                             "is alive"));
    // Exactly two lines also proves that the other empty references, such as the bomb's blast
    // object and sounds, are skipped without a message.
    EXPECT_EQ(log.lines().size(), 2u) << "the strike has nothing to say: it has no test to skip";
}

}  // namespace
}  // namespace afus
