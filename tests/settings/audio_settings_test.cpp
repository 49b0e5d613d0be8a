// Audio settings: the menu's music switch and volume (shown from the store,
// then driving music and store, flushed so a killed program keeps them), the
// levels' music following the store, the muted-sounds switch, and the sound
// tools of the levels.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/physics/colliders.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "settings/music_loader.h"
#include "settings/sound_settings.h"
#include "settings/sound_utilities.h"
#include "settings/tagged_audio_controller.h"
#include "settings_fixture.h"

namespace afus::test {
namespace {

// The constructor runs no frame, which leaves a gap between building the menu and open() where a
// test can store preferences or preset the controls. What the settings component then shows was
// decided by the state at open().
struct MusicMenu {
    explicit MusicMenu(const std::string& prefs_file = "") : s(prefs_file) {}
    // The three references must be assigned before the frame is stepped, since that first frame is
    // when SoundSettings reads the store and sets the controls and the music from it.
    void open() {
        settings.musicSource = &music;
        settings.musicToggle = &toggle;
        settings.volumeSlider = &slider;
        s.frames(1);
    }

    // The world has to stay the first member: members initialise in declaration order, and each
    // reference below is made by calling s.add().
    SettingsWorld s;
    AudioSource& music = s.add<AudioSource>("music");
    Toggle& toggle = s.add<Toggle>("music toggle");
    Slider& slider = s.add<Slider>("volume slider");
    SoundSettings& settings = s.add<SoundSettings>("settings");
};

TEST(SoundSettings, OpeningShowsTheStoredChoiceWithoutWritingIt) {
    struct Case {
        int stored_enabled;    // -1: nothing stored
        float stored_volume;   // < 0: nothing stored
        bool on;
        float volume;
    };
    // A stored volume of 0.0 is a real choice and must not be taken for a missing one, so the
    // third row expects silence and not the 0.75 default. The first row pins both defaults: music
    // on, volume 0.75.
    const Case cases[] = {
        {-1, -1, true, 0.75f},
        {0, 0.3f, false, 0.3f},
        {1, 0.0f, true, 0.0f},
        {2, 1.0f, false, 1.0f},  // only 1 means on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored_enabled << " " << c.stored_volume);
        // A new world per row gives an empty store. It must come before the preferences are set,
        // because its constructor is what points the store at this test's own data.
        MusicMenu m;
        if (c.stored_enabled >= 0) prefs().set_int("MusicEnabled", c.stored_enabled);
        if (c.stored_volume >= 0) prefs().set_float("MusicVolume", c.stored_volume);
        // Starting from the opposite state proves that opening moved the toggle. For the row {0,
        // 0.3} the toggle begins on and has to end off; left at its initial value it could match
        // by luck.
        m.toggle.is_on = !c.on;
        m.open();
        EXPECT_EQ(m.toggle.is_on, c.on);
        EXPECT_FLOAT_EQ(m.slider.value(), c.volume);
        EXPECT_EQ(m.music.object().active_self(), c.on);
        EXPECT_FLOAT_EQ(m.music.volume, c.volume);
        EXPECT_EQ(prefs().has_key("MusicEnabled"), c.stored_enabled >= 0) << "setting the controls writes nothing";
        EXPECT_EQ(prefs().has_key("MusicVolume"), c.stored_volume >= 0);
    }
}

TEST(SoundSettings, TheControlsDriveTheMusicAndAKilledProgramKeepsTheChoice) {
    const std::string file = temporary_prefs_file("music.json");
    MusicMenu m(file);
    m.open();
    m.toggle.set_is_on(false);
    EXPECT_FALSE(m.music.object().active_self());
    // What a program started after a kill would read: only what reached the file.
    PrefsStore after_kill;
    // A second store object reads the file by itself, so values that sit only in the memory of
    // prefs() don't show up. It is opened again after each step to pick up what was written since,
    // and the -1 fallback makes a missing key fail the check.
    after_kill.open(file);
    EXPECT_EQ(after_kill.get_int("MusicEnabled", -1), 0) << "the switch is flushed at once";

    m.slider.set_value(0.4f);
    EXPECT_FLOAT_EQ(m.music.volume, 0.4f) << "the volume changes at once";
    // The store in memory has the new volume at once, but the file is checked only after half a
    // second, as dragging a slider would otherwise cause a write for each small move.
    EXPECT_FLOAT_EQ(prefs().get_float("MusicVolume", -1), 0.4f);
    // With scaled time stopped, the wait before the flush can end only if it counts unscaled time.
    // The run below is 0.5 s, or 30 frames.
    m.s.world.time().time_scale = 0;  // the menu also opens from the pause panel
    m.s.run_seconds(0.5f);
    after_kill.open(file);
    EXPECT_FLOAT_EQ(after_kill.get_float("MusicVolume", -1), 0.4f) << "flushed once the slider rests";

    m.slider.set_value(0.6f);
    // No frame runs between moving the slider and hiding the menu, so 0.6 has to reach the file
    // without the resting wait. If hiding dropped the pending write, the file would still hold
    // 0.4.
    m.settings.object().set_active(false);  // the menu closes at once
    after_kill.open(file);
    EXPECT_FLOAT_EQ(after_kill.get_float("MusicVolume", -1), 0.6f);
    // Hiding the menu must not disconnect the controls: the listener still works while the
    // settings object is inactive. Destroying it is the case that disconnects them, shown in the
    // next test.
    m.toggle.set_is_on(true);
    EXPECT_TRUE(m.music.object().active_self()) << "a hidden menu's controls still reach it through the handle";
}

TEST(SoundSettings, ControlsThatOutliveTheMenuReachNothing) {
    MusicMenu m;
    m.open();
    m.s.world.destroy(m.settings.object());
    // The listener counts are read after one more frame, which gives the destroyed object time to
    // go and take its listeners with it.
    m.s.frames(1);
    EXPECT_EQ(m.toggle.on_value_changed.listener_count(), 0u);
    EXPECT_EQ(m.slider.on_value_changed.listener_count(), 0u);
    m.toggle.set_is_on(false);
    // Opening the menu wrote no key, so a key found here could come only from a listener that was
    // still attached.
    EXPECT_FALSE(prefs().has_key("MusicEnabled"));
}

TEST(MusicLoader, TheMusicFollowsTheStoreEveryFrame) {
    SettingsWorld s;
    AudioSource& music = s.add<AudioSource>("music");
    // add() creates a new object for every call, so the loader does not share the music's object.
    // On a shared object, switching the music off would also stop the loader's own updates and
    // nothing could switch it on again.
    s.add<MusicLoader>("loader").musicSource = &music;
    s.frames(1);
    EXPECT_TRUE(music.object().active_self()) << "first run: on";
    EXPECT_FLOAT_EQ(music.volume, 0.75f);
    // The store is changed directly, with no call to the loader, so the new values can arrive only
    // by the loader reading the store again in the next frame.
    prefs().set_int("MusicEnabled", 0);
    prefs().set_float("MusicVolume", 0.2f);
    s.frames(1);
    EXPECT_FALSE(music.object().active_self());
    EXPECT_FLOAT_EQ(music.volume, 0.2f);
    prefs().set_int("MusicEnabled", 1);
    s.frames(1);
    EXPECT_TRUE(music.object().active_self()) << "the loader sits apart from the music, so it comes back";
}

TEST(MusicLoader, MusicSwitchedOffInTheMenuIsHiddenInTheLevelsFirstFrame) {
    SettingsWorld s;
    prefs().set_int("MusicEnabled", 0);
    // The preference is already stored when the source is created, and a looping clip would still
    // be playing at the check if it had started. A single frame is stepped, so music that sounds
    // first and is hidden a frame later is caught.
    AudioSource& music = s.add<AudioSource>("music");
    music.clip = AssetRef{"generated:music"};
    music.loop = true;
    s.add<MusicLoader>("loader").musicSource = &music;
    s.frames(1);
    EXPECT_FALSE(music.object().active_self());
    EXPECT_FALSE(music.is_playing());
}

// Sets up one source with the default tag, one with another tag, and a tagged object that has no
// source. No frame runs here, so a test can still set the toggle, the tag or the stored value
// before the controller starts.
struct MutedSounds {
    MutedSounds() {
        Object& a = s.world.create_object("waterfall");
        a.set_tag("NoSound");
        tagged = &a.add_component<AudioSource>();
        Object& b = s.world.create_object("wind");
        b.set_tag("Sky");
        untagged = &b.add_component<AudioSource>();
        s.world.create_object("silent").set_tag("NoSound");  // no source: skipped
    }
    SettingsWorld s;
    Toggle& toggle = s.add<Toggle>("mute toggle");
    TaggedAudioController& controller = s.add<TaggedAudioController>("controller");
    // These two are pointers because the constructor body fills them in, after the toggle and
    // controller members have already been created.
    AudioSource* tagged = nullptr;
    AudioSource* untagged = nullptr;
};

TEST(TaggedAudioController, TheStoredChoiceSilencesTaggedSourcesOnly) {
    for (int stored : {-1, 0, 1}) {
        SCOPED_TRACE(stored);
        MutedSounds m;
        if (stored >= 0) prefs().set_int("TagAudioEnabled", stored);
        m.controller.linkedToggle = &m.toggle;
        // The toggle starts on for a stored 1 and off otherwise. With nothing stored (-1) it
        // therefore starts off while the expected state is on, which shows that the controller
        // sets the toggle from the store and not the other way round.
        m.toggle.is_on = stored == 1;
        m.s.frames(1);
        // Anything but a stored 0 counts as enabled here, including a missing key.
        const bool enabled = stored != 0;
        EXPECT_EQ(m.controller.audioEnabled, enabled);
        EXPECT_EQ(m.toggle.is_on, enabled);
        EXPECT_EQ(m.tagged->enabled(), enabled);
        EXPECT_TRUE(m.untagged->enabled());
    }
}

TEST(TaggedAudioController, TheToggleStoresAndFlushesAndLaterSourcesAreCaught) {
    MutedSounds m;
    m.controller.linkedToggle = &m.toggle;
    m.s.frames(1);
    m.toggle.set_is_on(false);
    // The value is stored and flushed inside the toggle's callback, before a frame runs. The
    // sources themselves are checked one frame later.
    EXPECT_EQ(prefs().get_int("TagAudioEnabled", -1), 0);
    EXPECT_FALSE(prefs().dirty());
    m.s.frames(1);
    EXPECT_FALSE(m.tagged->enabled());
    // This source appears after the sounds were muted, so a list of sources gathered once at the
    // start would miss it. The controller has to look for tagged sources again while it runs.
    Object& later = m.s.world.create_object("spawned bird");
    later.set_tag("NoSound");
    AudioSource& bird = later.add_component<AudioSource>();
    m.s.frames(1);
    EXPECT_FALSE(bird.enabled());
    m.toggle.set_is_on(true);
    m.s.frames(1);
    EXPECT_TRUE(m.tagged->enabled());
    EXPECT_TRUE(bird.enabled());
}

TEST(TaggedAudioController, WithoutAToggleItWorksFromTheStoreAndItsTag) {
    MutedSounds m;
    prefs().set_int("TagAudioEnabled", 0);
    // With the tag changed to "Sky" the roles swap: the source called untagged is silenced and the
    // one called tagged keeps sounding. linkedToggle stays empty throughout this test.
    m.controller.targetTag = "Sky";
    m.s.frames(1);
    EXPECT_FALSE(m.untagged->enabled());
    EXPECT_TRUE(m.tagged->enabled());
    m.controller.SetAudioEnabled(true);
    EXPECT_EQ(prefs().get_int("TagAudioEnabled", -1), 1);
    // SetAudioEnabled(true) has just stored 1 and set the controller's own state. Writing 0 behind
    // its back shows that the store wins over audioEnabled in the next frame, which keeps two
    // controllers in step.
    prefs().set_int("TagAudioEnabled", 0);  // a settings panel's controller chose
    m.s.frames(1);
    EXPECT_FALSE(m.controller.audioEnabled);
    EXPECT_FALSE(m.untagged->enabled()) << "followed the store, not its start value";
}

// ---------------------------------------------------------------- the sound tools

TEST(AudioFadeDown, FadesToZeroOverTheDurationWhateverTheVolumeThenStops) {
    struct Case {
        float start_volume, duration;
        float at_half;   // volume halfway through
        float done_after;  // seconds until stopped
    };
    // The halfway volume is half the start volume, so the fade is linear and scaled to where it
    // began: 0.5 over 2 s is at 0.25 after 1 s. A fade at a fixed rate from full volume would
    // already have reached 0 there.
    const Case cases[] = {{0.5f, 2.0f, 0.25f, 2.0f}, {1.0f, 2.0f, 0.5f, 2.0f}, {0.8f, 1.0f, 0.4f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start_volume << " over " << c.duration);
        SettingsWorld s;
        AudioSource& source = s.add<AudioSource>("source");
        source.clip = AssetRef{"generated:music"};
        source.loop = true;
        source.volume = c.start_volume;
        source.play();
        AudioFadeDown& fade = s.add<AudioFadeDown>("fade");
        fade.audioSource = &source;
        fade.fadeDuration = c.duration;
        s.frames(1);
        fade.FadeToZero();
        s.run_seconds(c.duration / 2);
        // The tolerance is tight: going from 0.8 to 0 in 1 s drops about 0.013 per frame, so in
        // that row being a single frame out would fail.
        EXPECT_NEAR(source.volume, c.at_half, 0.01f);
        EXPECT_TRUE(source.is_playing());
        // Two extra frames absorb rounding in the summed frame times, so the end of the fade has
        // surely been passed.
        s.run_seconds(c.duration / 2 + 2 * kDt);
        EXPECT_FLOAT_EQ(source.volume, 0);
        EXPECT_FALSE(source.is_playing());
        EXPECT_FALSE(fade.isFading);
    }
}

TEST(AudioFadeDown, AZeroDurationOrASilentSourceStopsAtOnceAndTimeScaleZeroHolds) {
    SettingsWorld s;
    AudioSource& source = s.add<AudioSource>("source");
    source.clip = AssetRef{"generated:music"};
    source.loop = true;
    AudioFadeDown& fade = s.add<AudioFadeDown>("fade");
    fade.audioSource = &source;
    s.frames(1);
    // The duration is left at its default here. The three seconds at time scale 0 then have to
    // leave the volume at 1, so the fade counts scaled time.
    fade.FadeToZero();
    s.world.time().time_scale = 0;
    s.run_seconds(3);
    EXPECT_FLOAT_EQ(source.volume, 1) << "a paused game holds the fade";
    s.world.time().time_scale = 1;
    fade.fadeDuration = 0;
    // The result is checked without stepping a frame: with a duration of 0 the call itself has to
    // finish the fade, and the elapsed share of the duration cannot be computed by dividing.
    fade.FadeToZero();
    EXPECT_FLOAT_EQ(source.volume, 0);
    EXPECT_FALSE(fade.isFading);
    source.play();
    s.frames(1);
    // Without this assertion the last check would also pass for a source that never started to
    // play.
    ASSERT_TRUE(source.is_playing());
    fade.FadeToZero();
    s.frames(2);
    EXPECT_FALSE(source.is_playing()) << "a source already at 0 still stops";
}

TEST(SoundClipPlayer, EachEntryPointPlaysItsClip) {
    SettingsWorld s;
    AudioSource& source = s.add<AudioSource>("source");
    source.play_on_start = false;
    SoundClipPlayer& player = s.add<SoundClipPlayer>("player");
    player.audioSource = &source;
    player.clip1 = AssetRef{"generated:jump"};
    player.clip2 = AssetRef{"generated:land"};
    player.clip3 = AssetRef{"generated:hit"};
    player.Step = AssetRef{"generated:step_stone"};
    player.stetp = AssetRef{"generated:step_grass"};
    s.frames(1);
    struct Case {
        const char* method;
        const char* clip;
    };
    // The last two rows cross over: ss1 plays the clip held in stetp (grass) and ss3 the one in
    // Step (stone). The methods are called by name, so renaming one breaks its caller at run time
    // and not at compile time.
    const Case cases[] = {{"PlayClip1", "generated:jump"},       {"PlayClip2", "generated:land"},
                          {"PlayClip3", "generated:hit"},        {"ss1", "generated:step_grass"},
                          {"ss3", "generated:step_stone"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Stopping first makes sure that a playing source is due to this call and not to the row
        // before.
        source.stop();
        ASSERT_TRUE(player.call_method(c.method));
        EXPECT_EQ(source.clip.path, c.clip);
        EXPECT_TRUE(source.is_playing());
    }
}

// The two colliders differ in their tag, which is what the components use to tell the player from
// others. Tests pass them straight to the trigger methods, so no bodies have to meet in a physics
// step. The frame at the end lets the components start, which is why the delayed sound already has
// its source.
struct SoundVolume {
    SoundVolume() {
        Object& p = s.world.create_object("player");
        p.set_tag("Player");
        player = &p.add_component<BoxCollider>();
        Object& o = s.world.create_object("stranger");
        stranger = &o.add_component<BoxCollider>();
        s.frames(1);
    }
    SettingsWorld s;
    PlaySoundAfterDelay& delayed = s.add<PlaySoundAfterDelay>("volume");
    musiccc& zone = s.add<musiccc>("music zone");
    Collider* player = nullptr;
    Collider* stranger = nullptr;
};

TEST(PlaySoundAfterDelay, EachEntryOfThePlayerPlaysOnceAfterTheDelay) {
    SoundVolume v;
    ASSERT_TRUE(v.delayed.audioSource);
    EXPECT_FALSE(v.delayed.audioSource->play_on_start);
    // No clip is set, so each sound that falls due logs a warning, and counting warnings counts
    // sounds. The entries are at 0 s and 1 s with a delay of about 2 s: none at 1.9 s, one at 2.1
    // s, two at 3.1 s. The second entry must neither restart nor cancel the first wait.
    v.delayed.on_trigger_enter(*v.player);
    v.s.run_seconds(1);
    v.delayed.on_trigger_enter(*v.player);
    v.delayed.on_trigger_enter(*v.stranger);
    const char* warning = "لا يوجد ملف صوتي محدد.";
    v.s.run_seconds(0.9f);
    EXPECT_EQ(v.s.log.count(warning), 0u) << "not before the delay";
    v.s.run_seconds(0.2f);
    EXPECT_EQ(v.s.log.count(warning), 1u);
    v.s.run_seconds(1);
    EXPECT_EQ(v.s.log.count(warning), 2u) << "two entries, two sounds; the stranger none";
    v.delayed.myClip = AssetRef{"generated:coin"};
    // The log keeps the two earlier warnings, so it is cleared before checking that a set clip
    // brings no new one.
    v.s.log.clear();
    v.delayed.PlaySound();
    EXPECT_EQ(v.s.log.count(warning), 0u);
}

TEST(musiccc, TheMusicPlaysWhileThePlayerIsInside) {
    SoundVolume v;
    Object& music = v.s.world.create_object("zone music");
    music.set_active(false);
    v.zone.music = music.ref();
    // The stranger is tried before the player in both directions, so a missing tag check would
    // show up as music that starts too early or stops while the player is still inside.
    v.zone.on_trigger_enter(*v.stranger);
    EXPECT_FALSE(music.active_self());
    v.zone.on_trigger_enter(*v.player);
    EXPECT_TRUE(music.active_self());
    v.zone.on_trigger_exit(*v.stranger);
    EXPECT_TRUE(music.active_self());
    v.zone.on_trigger_exit(*v.player);
    EXPECT_FALSE(music.active_self());
}

}  // namespace
}  // namespace afus::test
