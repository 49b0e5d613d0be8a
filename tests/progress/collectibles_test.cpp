// Coins, barrels, lives, the one-time video and the sound hubs: what changes
// at once in the level, and what a restart keeps only after its save volume.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_system.h"
#include "platform/video/video_player.h"
#include "progress/barmillll.h"
#include "progress/coin.h"
#include "progress/coin_manager.h"
#include "progress/debouuuuu.h"
#include "progress/keys/progress_keys.h"
#include "progress/sihaaa.h"
#include "progress/sound_hubs.h"
#include "progress_fixture.h"

namespace afus {
namespace {

namespace k = progress_keys;
using test::ProgressLevel;
using test::expect_near;

// The log line written when the player enters the coin save volume; the tests look for it to tell
// a save that ran from an entry that was ignored.
const char* const kCoinSaved = "تم حفظ الكوينات!";

// ---------------------------------------------------------------- scene files
TEST(ProgressWiring, EveryComponentLoadsWithEveryFieldFromASceneFile) {
    ProgressLevel level("Wiring");
    EXPECT_EQ(level.error, "");
    level.frames(3);
    // The message after << is built only when the check fails, so front() is not reached while the
    // list is empty.
    EXPECT_TRUE(level.log.lines().empty()) << level.log.lines().front().text;
}

// ---------------------------------------------------------------- coins
TEST(Coin, CoinsCollectedBeforeASaveZoneComeBackAfterARestartAndSavedOnesStayGone) {
    ProgressLevel level;
    ASSERT_EQ(level.error, "");
    // A coin's ID is made from its position printed with two decimals, so moving a coin in the
    // scene file changes the key its save is stored under.
    EXPECT_EQ(level.component<Coin>("coin1").coinID, "coin_(2.00, 1.00, 0.00)");
    level.enter("coin1", "stranger");
    EXPECT_TRUE(level.active("coin1")) << "only the player picks coins up";
    for (const char* id : {"coin1", "coin2", "coin3"}) level.enter(id);
    // enter calls the handlers directly, so even the hidden coin receives this second entry; the
    // list must still hold 3 IDs, not 4.
    level.enter("coin1");  // a second entry adds nothing
    EXPECT_EQ(level.component<CoinManager>("manager").collectedCoinIDs.size(), 3u);
    EXPECT_FALSE(level.active("coin1"));
    EXPECT_FALSE(prefs().has_key("coin_(2.00, 1.00, 0.00)")) << "collected is not yet saved";

    // The save volume moves the collected IDs into the store, flushes it and empties the list. The
    // three checks below cover the message, the list and the flush.
    level.enter("coinzone");
    EXPECT_TRUE(level.log.contains(kCoinSaved));
    EXPECT_TRUE(level.component<CoinManager>("manager").collectedCoinIDs.empty());
    EXPECT_FALSE(prefs().dirty());
    level.enter("coin4");
    level.enter("coin5");
    // coin4 and coin5 were taken after the flush, so their IDs stood only in the manager's list
    // and do not outlive the restart.
    level.reload();  // died before the next save volume

    for (const char* id : {"coin1", "coin2", "coin3"}) EXPECT_FALSE(level.active(id)) << id;
    for (const char* id : {"coin4", "coin5"}) EXPECT_TRUE(level.active(id)) << id;
    // Looked up after the reload, not kept from before it, because a reload builds the scene's
    // objects anew and an older reference would dangle.
    CoinManager& manager = level.component<CoinManager>("manager");
    EXPECT_TRUE(manager.IsCoinAlreadyCollected("coin_(2.00, 1.00, 0.00)"));
    EXPECT_FALSE(manager.IsCoinAlreadyCollected("coin_(5.00, 1.00, 0.00)"));
}

TEST(Coin, TwoCoinsThatPrintTheSamePositionShareOneKey) {
    ProgressLevel level;
    EXPECT_EQ(level.component<Coin>("twin").coinID, level.component<Coin>("coin5").coinID);
    // Only coin5 is entered. The twin is gone after the restart purely because the key it looks up
    // is the one coin5 stored.
    level.enter("coin5");
    level.enter("coinzone");
    level.reload();
    EXPECT_FALSE(level.active("twin"));
}

TEST(SaveZone, WithNothingCollectedItStillFlushesAndSaysSo) {
    ProgressLevel level;
    // Leaves the store dirty although no coin was collected, so a clean store at the end can only
    // come from the save volume's flush.
    prefs().set_int("MusicEnabled", 0);  // a write that waits for someone's flush
    level.enter("coinzone", "stranger");
    EXPECT_FALSE(level.log.contains(kCoinSaved));
    level.enter("coinzone");
    EXPECT_EQ(level.log.count(kCoinSaved), 1u);
    EXPECT_FALSE(prefs().dirty());
}

TEST(CoinManager, ASecondManagerRemovesItselfAndWithoutOneCoinsOnlyHide) {
    ProgressLevel level;
    CoinManager* first = &level.component<CoinManager>("manager");
    Object& extra = level.world.create_object("Extra");
    extra.add_component<CoinManager>();
    // Taken while the object still exists: the reference reads as null after the destruction,
    // whereas extra itself would dangle.
    const ObjectRef extra_ref = extra.ref();
    level.frames(1);
    EXPECT_EQ(CoinManager::Instance.get(), first);
    EXPECT_EQ(extra_ref.get(), nullptr) << "the second manager's object is gone";

    // No manager: stored coins are not hidden on start, and a pickup is not kept.
    prefs().set_int("coin_(2.00, 1.00, 0.00)", 1);
    // The frame that follows lets the destruction take effect before Instance is checked.
    level.world.destroy(level.object("manager"));
    level.frames(1);
    EXPECT_EQ(CoinManager::Instance.get(), nullptr);
    Object& loose = level.world.create_object("Loose");
    // This position prints as the key stored above, so with a manager present the coin would count
    // as already collected; here it must stay visible.
    loose.transform().set_position({2, 1, 0});
    loose.add_component<BoxCollider>();
    loose.add_component<Coin>();
    level.frames(1);
    EXPECT_TRUE(loose.active_self());
    Collider& player = *level.object("player").get_component<Collider>();
    // The handler is called directly because enter finds its volume by scene id, and an object
    // created in the test has none.
    loose.get_component<Coin>()->on_trigger_enter(player);
    EXPECT_FALSE(loose.active_self());
}

// ---------------------------------------------------------------- barrels
TEST(barmillll, ABrokenBarrelDropsOneItemAndIsDestroyedForGoodOnlyAfterAZoneee) {
    ProgressLevel level;
    barmillll& barrel = level.component<barmillll>("barrel1");
    // The key does not use the scene id: barrel1 finds the object in the tests, while the text
    // that goes into the store ends in Barrel1.
    EXPECT_EQ(barrel.saveKey, "barrel_Barrel1");
    level.enter("barrelzone");
    EXPECT_TRUE(level.exists("barrel1")) << "a whole barrel ignores the save volume";

    // Breaking happens in steps: the colliders are gone after one frame, the drop follows after
    // its delay, and the barrel object itself stays until a save volume is entered.
    barrel.razzz();
    level.frames(1);
    std::vector<Collider*> colliders;
    level.object("barrel1").get_components(colliders);
    EXPECT_TRUE(colliders.empty()) << "the sword stops touching it";
    EXPECT_FALSE(barrel.currentSpawned.get()) << "the drop waits 0.2 s";
    // 0.25 s is 15 frames; with the one stepped above that makes 16, about 0.27 s, which is past
    // the 0.2 s delay.
    level.run_seconds(0.25f);
    Object* drop = barrel.currentSpawned.get();
    ASSERT_NE(drop, nullptr);
    expect_near(drop->transform().position(), {8, 1, 0});
    barrel.razzz();  // hit again
    // 18 frames, longer than the delay, so a second drop would have appeared by now if the second
    // hit had started one.
    level.run_seconds(0.3f);
    EXPECT_EQ(barrel.currentSpawned.get(), drop) << "one drop only";
    level.world.destroy(*drop);  // picked up
    level.frames(2);
    // This asks for more than get() returning null: the handle itself must be cleared, not merely
    // refer to an object that no longer exists.
    EXPECT_TRUE(barrel.currentSpawned.handle().is_null());

    level.reload();  // died before saving: whole again
    // isBroken lives only in the component, so the reload forgets it. The barrel reference from
    // above belongs to the old level and must not be used from here on.
    EXPECT_FALSE(level.component<barmillll>("barrel1").isBroken);
    // Drops the earlier lines, among them those of the first entry, so the counts below cover only
    // the two entries that follow.
    level.log.clear();
    level.component<barmillll>("barrel1").razzz();
    level.enter("barrelzone");
    // No frame is stepped between the two entries, so barrel1 still exists and hears the second
    // one too.
    level.enter("barrelzone");  // a second volume in the same frame
    // Both entries are logged, 2 in all, but barrel1 is saved by the first alone. barrel2 is still
    // whole and is not saved at all.
    EXPECT_EQ(level.log.count("🚩 اللاعب دخل منطقة الحفظ"), 2u);
    EXPECT_EQ(level.log.count("✅ تم الحفظ: barrel_Barrel1"), 1u);
    EXPECT_FALSE(level.log.contains("✅ تم الحفظ: barrel_Barrel2"));
    EXPECT_FALSE(prefs().dirty());
    level.frames(1);
    // Saving only asks for the destruction; the object is gone once the frame has been stepped.
    // After the reload below it is the stored key that keeps it away.
    EXPECT_FALSE(level.exists("barrel1"));
    EXPECT_TRUE(level.exists("barrel2"));
    level.reload();
    EXPECT_FALSE(level.exists("barrel1"));
}

TEST(barmillll, ABarrelWithoutTemplatesBreaksAndDropsNothing) {
    ProgressLevel level;
    barmillll& barrel = level.component<barmillll>("barrel2");
    barrel.razzz();
    // 30 frames, well past the 0.2 s delay, so a late drop or a late complaint in the log would
    // show up in the checks below.
    level.run_seconds(0.5f);
    EXPECT_TRUE(barrel.isBroken);
    EXPECT_TRUE(barrel.currentSpawned.handle().is_null());
    EXPECT_TRUE(level.log.lines().empty());
}

// ---------------------------------------------------------------- lives
TEST(Sihaaa, TheIconsShowTheLivesLeft) {
    struct Case {
        int lives;
        bool icons[3];
    };
    // Values outside 0 to 3 are pinned as well: -1 shows no icon, like 0, and 4 shows the first
    // two icons but not the third.
    const Case cases[] = {{3, {true, true, true}}, {2, {true, true, false}}, {1, {true, false, false}},
                          {0, {false, false, false}}, {-1, {false, false, false}}, {4, {true, true, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        ProgressLevel level;
        // The count is read from the store when the level starts, so it is written after the first
        // load and picked up by the reload. Each case has its own level and so begins with an
        // empty store.
        prefs().set_int(k::lives, c.lives);
        level.reload();
        EXPECT_EQ(level.component<Sihaaa>("lives").forsa, c.lives);
        EXPECT_EQ(level.active("life1"), c.icons[0]);
        EXPECT_EQ(level.active("life2"), c.icons[1]);
        EXPECT_EQ(level.active("life3"), c.icons[2]);
    }
}

TEST(Sihaaa, ASpentLifeIsStoredInTheNextFrameAndSurvivesARestart) {
    ProgressLevel level;
    Sihaaa& lives = level.component<Sihaaa>("lives");
    EXPECT_EQ(lives.forsa, 3) << "first run";
    // The 3 comes from the default; merely starting a level does not write it.
    EXPECT_FALSE(prefs().has_key(k::lives));
    // The call changes the count in memory, and the next frame writes it, flushes the store and
    // updates the icons. A test that reads the store must step a frame first.
    lives.nakseForsa();
    EXPECT_FALSE(level.active("panel"));
    EXPECT_FALSE(level.active("hint"));
    EXPECT_FALSE(prefs().has_key(k::lives)) << "written by the next frame";
    level.frames(1);
    EXPECT_EQ(prefs().get_int(k::lives, 0), 2);
    EXPECT_FALSE(prefs().dirty());
    EXPECT_FALSE(level.active("life3"));
    level.reload();
    EXPECT_EQ(level.component<Sihaaa>("lives").forsa, 2);
    // Brings the count from 2 back to 3, which the next frame stores in the same way.
    level.component<Sihaaa>("lives").forasThalatha();
    level.frames(1);
    EXPECT_EQ(prefs().get_int(k::lives, 0), 3);
    EXPECT_TRUE(level.active("life3"));
}

// ---------------------------------------------------------------- the one-time video
TEST(debouuuuu, TheMarkIsSetAtTheVideosEndAndLaterStartsShowTheAfterObject) {
    ProgressLevel level;
    EXPECT_TRUE(level.active("before"));
    EXPECT_FALSE(level.active("after"));
    level.frames(30);
    EXPECT_FALSE(prefs().has_key(k::video_seen)) << "not before the end";
    // The end event is raised by hand, so the test does not depend on a clip really playing to its
    // end.
    level.component<VideoPlayer>("video").loop_point_reached.invoke();
    EXPECT_FALSE(level.active("before"));
    EXPECT_TRUE(level.active("after"));
    EXPECT_EQ(prefs().get_int(k::video_seen, 0), 1);
    EXPECT_FALSE(prefs().dirty());
    level.reload();
    // At the video's end this object is only hidden, but a start that finds the mark removes it
    // altogether. exists is used because active asserts when the object is missing.
    EXPECT_FALSE(level.exists("before"));
    EXPECT_TRUE(level.active("after"));
}

TEST(debouuuuu, OnceDestroyedItNoLongerHearsTheVideo) {
    ProgressLevel level;
    VideoPlayer& video = level.component<VideoPlayer>("video");
    Object& holder = level.world.create_object("Holder");
    // vid is set before the frame that starts the component, so the listener is added to this
    // player. The scene's own component is the other of the 2 listeners.
    holder.add_component<debouuuuu>().vid = &video;
    level.frames(1);
    EXPECT_EQ(video.loop_point_reached.listener_count(), 2u);
    level.world.destroy(holder);
    level.frames(1);
    // Only the scene's listener remains. One left behind would be called on a destroyed component
    // at the video's end.
    EXPECT_EQ(video.loop_point_reached.listener_count(), 1u);
}

// ---------------------------------------------------------------- sound hubs
TEST(SonCoinsSc, EachEntryPointPlaysItsClipOnceAndAHiddenCoinStillSounds) {
    ProgressLevel level;
    AudioMixer& mixer = audio_system(level.world).mixer();
    SonCoinsSc& hub = level.component<SonCoinsSc>("hub");
    ASSERT_NE(hub.audioSource.get(), nullptr) << "taken from its own object";
    // Counts are compared with this value, as the scene may already have voices playing.
    const int before = mixer.active_voice_count();
    hub.sonCoins();
    hub.Aache();
    hub.bomebb();
    hub.faneee();
    // No frame is stepped between the calls, so no voice can run out: four calls add exactly four
    // voices.
    EXPECT_EQ(mixer.active_voice_count(), before + 4);

    // The plain coin carries its own hub and hides before the sound.
    level.enter("plain", "stranger");
    EXPECT_TRUE(level.active("plain"));
    level.enter("plain");
    EXPECT_FALSE(level.active("plain"));
    // One more than after the four hub calls: the coin's sound starts although its object is
    // already inactive.
    EXPECT_EQ(mixer.active_voice_count(), before + 5);
    EXPECT_TRUE(level.log.lines().empty()) << level.log.lines().front().text;
}

TEST(sonNowarrr, AHubWithoutAnAudioSourceSaysSoOnceAndPlaysNothing) {
    ProgressLevel level;
    Object& o = level.world.create_object("Hub");
    sonNowarrr* hub = &o.add_component<sonNowarrr>();
    level.frames(1);
    hub->sonCoins();
    // The single line covers both the start and the call to sonCoins, so the missing source is not
    // reported a second time.
    EXPECT_EQ(level.log.lines().size(), 1u);
    EXPECT_TRUE(level.log.contains_fragment("no AudioSource"));
}

}  // namespace
}  // namespace afus
