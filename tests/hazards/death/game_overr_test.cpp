// GameOverr: the health cap and bar, the death display, health below 1
// becoming "MORT", the dead flag, and the game over that never waits on an ad.
#include <gtest/gtest.h>

#include "death_fixture.h"
#include "hazards/death/game_overr.h"

namespace afus {
namespace {

using test::DeathTest;
using test::SilentAds;

// The references GameOverr acts on are wired to plain objects whose starting state is the opposite
// of what a death leaves: shown and screen are off, the rest is on. A change after a frame can
// then come only from GameOverr.
class GameOverrTest : public DeathTest {
protected:
    Object& shown = world.create_object("Shown");
    Object& hidden = world.create_object("Hidden");
    Object& controls = world.create_object("Controls");
    Image& controlImage = controls.add_component<Image>();
    Object& screen = world.create_object("Game Over");
    Object& music = world.create_object("Music");

    GameOverrTest() {
        shown.set_active(false);
        screen.set_active(false);
        health.objtrue = {ObjectRef(&shown)};
        health.Hide = {ObjectRef(&hidden)};
        health.controll = &controlImage;
        health.GameOvers = ObjectRef(&screen);
        health.music = ObjectRef(&music);
        run();
    }
    // True needs all three effects together. False means that at least one is missing, not that
    // none of them happened.
    bool display_applied() const {
        return shown.active_self() && !hidden.active_self() && !controlImage.enabled();
    }
    float bar_fill() const { return health.BloodPlayer->fill_amount(); }
};

TEST_F(GameOverrTest, HealthBelowOneForcesMortAndTheDeadFlagFollowsAFrameLater) {
    struct Case {
        float vida;
        bool dies;
        float fill;
    };
    // The limit is strict: health 1 lives with a bar of 1/100 = 0.01, while 0.999 dies with
    // 0.00999. Health -40 would give -0.4, but the bar stops at 0.
    const Case cases[] = {{100, false, 1}, {1, false, 0.01f}, {0.999f, true, 0.00999f}, {0, true, 0}, {-40, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vida);
        // Each row undoes what a death leaves behind. Without this, the row for 0 would begin in
        // "MORT" with the flag set by the row for 0.999, and would pass without proving anything.
        play("Blend Tree");
        health.matt = false;
        shown.set_active(false);
        hidden.set_active(true);
        controlImage.set_enabled(true);
        health.Vida = c.vida;
        run();
        EXPECT_NEAR(bar_fill(), c.fill, 1e-5f);
        EXPECT_EQ(state(), c.dies ? "MORT" : "Blend Tree");
        EXPECT_EQ(display_applied(), c.dies);
        EXPECT_FALSE(health.matt) << "the flag waits for the animator to report the death";
        // Death takes two frames: the first forces "MORT" because of the health, the second finds
        // the animator in that state and sets the flag.
        run();
        EXPECT_EQ(health.matt, c.dies);
    }
}

TEST_F(GameOverrTest, HealthAboveFullIsCutBackAfterAnimationAndTheBarNeverShowsMore) {
    health.Vida = 120;
    run();
    // One frame does both: 120 is cut to 100, and the bar reads 1 instead of 1.2.
    EXPECT_FLOAT_EQ(health.Vida, 100);
    EXPECT_FLOAT_EQ(bar_fill(), 1);
}

TEST_F(GameOverrTest, EveryDeathStateSetsTheDeadFlagAndAppliesTheDisplayButTheHurtStateDoesNot) {
    for (const char* s : {"agheliAmathe", "bommmmb", "MORT", "MortL9ODAM", "BLISII"}) {
        SCOPED_TRACE(s);
        // Going through string_view compares the characters; comparing the two const char pointers
        // would compare addresses.
        const bool death = std::string_view(s) != "BLISII";
        health.matt = false;
        shown.set_active(false);
        hidden.set_active(true);
        controlImage.set_enabled(true);
        play(s);
        run();
        EXPECT_EQ(health.matt, death);
        EXPECT_EQ(display_applied(), death);
        EXPECT_FALSE(screen.active_self()) << "the game-over screen waits for GameOver";
    }
}

TEST_F(GameOverrTest, TheDeadFlagStaysForTheRestOfTheScene) {
    play("bommmmb");
    run();
    ASSERT_TRUE(health.matt);
    // Both causes of death are taken away, the state and any lack of health, and 30 frames still
    // do not clear the flag. That is why other tests reset matt by hand.
    play("Blend Tree");
    health.Vida = 100;
    run(30);
    EXPECT_TRUE(health.matt);
}

TEST_F(GameOverrTest, GameOverShowsTheScreenAndSilencesTheMusicWhateverTheAdComponentDoes) {
    Object& adsObject = world.create_object("Ads");
    SilentAds& ads = adsObject.add_component<SilentAds>();
    health.AdsInstichan = &ads;
    health.GameOver();
    EXPECT_TRUE(screen.active_self());
    EXPECT_FALSE(music.active_self());
    EXPECT_EQ(ads.asked, 1);

    // No ad component at all, and one that has no interstitial: the screen all the same.
    screen.set_active(false);
    health.AdsInstichan.reset();
    health.GameOver();
    EXPECT_TRUE(screen.active_self());
    // The screen is closed again before each call, so that the call under test has to be the one
    // that opens it.
    screen.set_active(false);
    health.AdsInstichan = &controlImage;
    health.GameOver();
    EXPECT_TRUE(screen.active_self());
    EXPECT_TRUE(log.contains("GameOverr::GameOver: AdsInstichan (Image) has no ShowInterstitialAd"));
}

TEST_F(GameOverrTest, AGameOverrWithNothingSetStillKeepsItsHealthAndFlag) {
    Object& bare = world.create_object("Bare");
    GameOverr& lone = bare.add_component<GameOverr>();
    // The cap needs no reference, so 300 still becomes 100. Forcing "MORT" needs the animator, so
    // health 0 leaves the flag down here.
    lone.Vida = 0;
    run(2);
    lone.GameOver();
    lone.bommmb();
    EXPECT_FALSE(lone.matt) << "no animator: nothing can report a death";
    lone.Vida = 300;
    run();
    EXPECT_FLOAT_EQ(lone.Vida, 100);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace afus
