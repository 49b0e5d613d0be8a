// AudioSource and AudioListener in a headless World: play on start, ending,
// looping, the enabled flag, one-shots, field changes, space and lifetime.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/generated_sounds.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace afus {
namespace {

// A float, so sums of many frames drift slightly from exact multiples of 1/60; the time checks
// below use tolerances of 1e-4 and 1e-3 for that reason.
constexpr float kDt = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
protected:
    // A source made the way a scene load makes it: fields first, then awake.
    AudioSource& make_source(const char* clip, bool loop = false, bool play_on_start = true, Vec3 at = {}) {
        // The batch holds back awake until end_batch. Without it the source could start before its
        // clip and flags are set, and play_on_start would have nothing to play. Once end_batch
        // returns, a source set to play on start is already playing, with no frame run.
        world.begin_batch();
        Object& o = world.create_object("speaker");
        o.transform().set_position(at);
        auto& s = o.add_component<AudioSource>();
        s.clip = AssetRef{clip};
        s.loop = loop;
        s.play_on_start = play_on_start;
        world.end_batch();
        return s;
    }
    void run_frames(int n) {
        for (int i = 0; i < n; ++i) world.step_frame(kDt);
    }
    // The mixer belongs to the World's audio system, so the tests can see the voices behind a
    // source, one-shots included.
    AudioMixer& mixer() { return audio_system(world).mixer(); }
    // Frames of kDt until a clip of `seconds` has played through.
    static int frames_for(double seconds) { return static_cast<int>(std::ceil(seconds / kDt - 1e-6)); }

    // The test framework builds a new fixture for each test, so every test starts with an empty
    // mixer.
    World world;
};

TEST_F(AudioSourceTest, PlayOnStartPlaysAndAClipEndsAfterItsLength) {
    AudioSource& s = make_source("generated:coin");
    ASSERT_TRUE(s.is_playing());
    const int frames = frames_for(generated_clip("coin")->length_seconds());
    // Stops one frame short of the end, so the next single frame must be the one that finishes the
    // clip.
    run_frames(frames - 1);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.time(), (frames - 1) * kDt, 1e-4);
    run_frames(1);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.time(), 0.0);

    AudioSource& quiet = make_source("generated:coin", false, false);
    EXPECT_FALSE(quiet.is_playing());
    quiet.play();
    EXPECT_TRUE(quiet.is_playing());
}

TEST_F(AudioSourceTest, LoopingSourceKeepsPlayingAndItsTimeWraps) {
    AudioSource& s = make_source("generated:fan", true);
    const double length = generated_clip("fan")->length_seconds();
    // Three and a half lengths end in the middle of a pass, far from the wrap, where a rounding
    // error could turn a time near 0 into one near the length.
    const int frames = frames_for(3.5 * length);
    run_frames(frames);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.time(), std::fmod(frames * static_cast<double>(kDt), length), 1e-3);
    EXPECT_LT(s.time(), length);
}

TEST_F(AudioSourceTest, DisablingStopsEverythingAndEnablingPlaysOnStartAgain) {
    AudioSource& s = make_source("generated:music", true);
    s.play_one_shot(AssetRef{"generated:hit"});
    run_frames(5);
    // One voice for the looping clip and one for the shot, which is still sounding after 5 frames.
    EXPECT_EQ(mixer().active_voice_count(), 2);

    // Takes effect at once: the voices are gone before another frame runs, and enabling again
    // starts the clip just as directly.
    s.set_enabled(false);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(mixer().active_voice_count(), 0);
    s.set_enabled(true);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.time(), 0.0);  // from the beginning

    s.object().set_active(false);  // an inactive object counts as disabled
    EXPECT_EQ(mixer().active_voice_count(), 0);
    LogCapture log;
    // Both calls are refused while the object is inactive, and each refusal logs its own line.
    s.play();
    s.play_one_shot(AssetRef{"generated:hit"});
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndStopEndsThemAll) {
    AudioSource& s = make_source("generated:music", true);
    s.play_one_shot(AssetRef{"generated:sword_swing"}, 0.5f);
    s.play_one_shot(AssetRef{"generated:sword_swing"}, 0.8f);
    EXPECT_EQ(mixer().active_voice_count(), 3);
    // The two shots began together and last equally long, so both are over after this many frames.
    run_frames(frames_for(generated_clip("sword_swing")->length_seconds()));
    EXPECT_EQ(mixer().active_voice_count(), 1);  // the shots ended; the loop goes on
    EXPECT_TRUE(s.is_playing());

    s.play_one_shot(AssetRef{"generated:hit"});
    // Ends the one-shot as well as the clip, although the shot was started separately.
    s.stop();
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(mixer().active_voice_count(), 0);

    LogCapture log;
    s.play_one_shot(AssetRef{});
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioSourceTest, FieldsWrittenDirectlyReachTheVoicesThatFrame) {
    AudioSource& s = make_source("generated:music", true);
    s.play_one_shot(AssetRef{"generated:explosion"}, 0.5f);
    s.volume = 0.4f;
    s.mute = true;
    s.pitch = 1.5f;
    s.loop = false;
    // The fields are plain data with no setter to notice the writes; running a frame carries them
    // to the voices.
    run_frames(1);
    std::vector<VoiceSettings> seen;
    // The source does not give out its voice ids, so the test tries small index and generation
    // pairs. settings returns nothing for an id that is not live, which leaves just the clip and
    // the shot.
    for (std::uint32_t i = 1; i <= kMaxVoices; ++i) {
        for (std::uint32_t g = 1; g < 4; ++g) {
            if (auto v = mixer().settings({i, g})) seen.push_back(*v);
        }
    }
    ASSERT_EQ(seen.size(), 2u);
    for (const VoiceSettings& v : seen) {
        EXPECT_TRUE(v.mute);
        EXPECT_EQ(v.pitch, 1.5f);
        EXPECT_FALSE(v.loop);
    }
    // The clip has 0.4 and the shot 0.5 * 0.4 = 0.2. Comparing the sum makes the order of the two
    // voices irrelevant, and shows that mute leaves the stored volume alone.
    EXPECT_FLOAT_EQ(seen[0].volume + seen[1].volume, 0.4f + 0.2f);  // the shot is scaled by the source
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndUnpauseGoesOn) {
    AudioSource& s = make_source("generated:music", true);
    run_frames(30);
    s.pause();
    EXPECT_FALSE(s.is_playing());
    // time() can still be read while paused, and must stay exactly equal over the next 30 frames.
    const double held = s.time();
    run_frames(30);
    EXPECT_EQ(s.time(), held);
    s.unpause();
    run_frames(30);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.time(), held + 30 * kDt, 1e-4);
}

TEST_F(AudioSourceTest, ListenerFollowsTheAudioListenerObjectElseTheSetPosition) {
    // This position is the fallback. It reaches the mixer when a frame runs, not at the call.
    audio_system(world).set_listener_position({1, 2, 3});
    run_frames(1);
    EXPECT_EQ(mixer().listener_position(), Vec3(1, 2, 3));

    Object& ears = world.create_object("Main Camera");
    ears.transform().set_position({0, 1, -10});
    auto& listener = ears.add_component<AudioListener>();
    run_frames(1);
    EXPECT_EQ(mixer().listener_position(), Vec3(0, 1, -10));
    ears.transform().set_position({4, 1, -10});
    run_frames(1);
    EXPECT_EQ(mixer().listener_position(), Vec3(4, 1, -10));

    // The mixer must go back to the position set at the start, not stay where the camera last was,
    // so the set position has to outlive the listener's turn.
    listener.set_enabled(false);
    run_frames(1);
    EXPECT_EQ(mixer().listener_position(), Vec3(1, 2, 3));
}

TEST_F(AudioSourceTest, SpatialSourceFadesWithItsDistanceToTheListener) {
    // The same clip at the same clip time, heard from 0 m and from 25.5 m:
    // half the amplitude, a quarter of the energy.
    AudioSource& near_source = make_source("generated:fan", true, true, {0, 0, 0});
    AudioSource& far_source = make_source("generated:fan", true, true, {0, 0, 25.5f});
    near_source.spatial_blend = far_source.spatial_blend = 1.0f;
    // Muting instead of stopping keeps both loops alive between measurements. The frame run first
    // hands the mute flags and the object positions to the mixer.
    auto energy_of = [&](AudioSource& heard, AudioSource& silenced) {
        heard.mute = false;
        silenced.mute = true;
        run_frames(1);
        std::vector<float> out(2 * 256);
        mixer().mix(out);  // lets the gain ramps of the mute change settle
        // Rewinding to the same clip time makes both measurements use the same samples, so the
        // ratio depends on gain alone.
        heard.set_time(0.5);
        mixer().mix(out);
        double e = 0;
        for (float x : out) e += static_cast<double>(x) * x;
        return e;
    };
    const double near_energy = energy_of(near_source, far_source);
    const double far_energy = energy_of(far_source, near_source);
    // Asserted because the next line divides by it.
    ASSERT_GT(near_energy, 0.0);
    EXPECT_NEAR(far_energy / near_energy, 0.25, 1e-3);

    // Moving the object is enough: the frame run inside energy_of passes the new position on. At
    // 60 m the gain is 0, so the energy is exactly 0.
    far_source.object().transform().set_position({0, 0, 60});  // beyond max distance
    EXPECT_EQ(energy_of(far_source, near_source), 0.0);
}

TEST_F(AudioSourceTest, PlayClipAtPointPlaysOnceInTheGivenWorld) {
    // No AudioSource is involved; the returned id is the only handle on the voice.
    const VoiceId v = AudioSource::play_clip_at_point(world, AssetRef{"generated:explosion"}, {0, 0, 10}, 0.7f);
    ASSERT_FALSE(v.is_null());
    ASSERT_TRUE(mixer().settings(v));
    EXPECT_EQ(mixer().settings(v)->spatial_blend, 1.0f);
    EXPECT_FLOAT_EQ(mixer().settings(v)->volume, 0.7f);
    run_frames(frames_for(generated_clip("explosion")->length_seconds()));
    EXPECT_FALSE(mixer().is_playing(v));
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsVoices) {
    AudioSource& s = make_source("generated:lift", true);
    s.play_one_shot(AssetRef{"generated:door"});
    EXPECT_EQ(mixer().active_voice_count(), 2);
    world.destroy(s.object());
    // The check comes after a frame, so the voices need only be gone by the end of the frame that
    // follows destroy.
    run_frames(1);
    EXPECT_EQ(mixer().active_voice_count(), 0);
}

TEST_F(AudioSourceTest, BadClipIsReportedOnceAndNothingPlays) {
    // Must exist before the source, since play on start already tries the clip. That attempt, two
    // calls to play and two frames together give one line.
    LogCapture log;
    AudioSource& s = make_source("generated:kazoo");
    s.play();
    s.play();
    run_frames(2);
    EXPECT_FALSE(s.is_playing());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.contains_fragment("generated:kazoo"));
}

TEST_F(AudioSourceTest, SceneFilesReachFieldsAndMethodsByName) {
    // Comes before the lookups, which need the types to be in the registry.
    register_audio_components();
    const TypeInfo* type = TypeRegistry::instance().find("AudioSource");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(TypeRegistry::instance().find("AudioListener"), nullptr);
    for (const char* name : {"clip", "volume", "pitch", "loop", "playOnStart", "mute", "spatialBlend", "enabled"}) {
        EXPECT_NE(type->find_field(name), nullptr) << name;
    }
    AudioSource& s = make_source("generated:music", true, false);
    // set returns an error text, empty on success. Scene files use their own spelling, such as
    // playOnStart for the member play_on_start.
    EXPECT_EQ(type->find_field("clip")->set(&s, Value::string("generated:lift")), "");
    EXPECT_EQ(type->find_field("volume")->set(&s, Value::number(0.3)), "");
    // A value of the wrong kind is refused and must leave 0.3 in place, as the volume check
    // further down confirms.
    EXPECT_NE(type->find_field("volume")->set(&s, Value::string("loud")), "");
    EXPECT_TRUE(s.call_method("play"));
    EXPECT_TRUE(s.is_playing());
    // The source did not play on start, so this is the mixer's first voice and has index 1,
    // generation 1. value_or avoids reading an empty result; the default settings then make the
    // comparison fail.
    EXPECT_EQ(mixer().settings({1, 1}).value_or(VoiceSettings{}).volume, 0.3f);
    EXPECT_TRUE(s.call_method("pause"));
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(s.call_method("unpause"));
    EXPECT_TRUE(s.is_playing());
    EXPECT_TRUE(s.call_method("stop"));
    EXPECT_FALSE(s.is_playing());
}

}  // namespace
}  // namespace afus
