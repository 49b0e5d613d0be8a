// The mixer: voices end and loop on time, volume, pitch, pan and distance
// shape the output as set, overlapping one-shots sum, and the headless twin
// (advance) moves voices exactly as mixing does.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"

namespace afus {
namespace {

// Each sample holds the same value, so an expected output is just that value times the gains,
// wherever in the clip the reading falls. The length is rounded to whole frames: 0.1 s at 24000 Hz
// gives 2400.
AudioClipPtr constant_clip(float value, double seconds, int rate = kMixRate, int channels = 1) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    return AudioClip::create("constant", channels, rate, std::vector<float>(frames * channels, value));
}

// Always mono. Tests use it where amplitude or frequency must be measured, which a constant clip
// can't show.
AudioClipPtr sine_clip(float hz, float amplitude, double seconds, int rate = kMixRate) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i) s[i] = amplitude * std::sin(2.0 * M_PI * hz * i / rate);
    return AudioClip::create("sine", 1, rate, std::move(s));
}

// The output is interleaved stereo, so frame f has its left sample at 2f and its right at 2f + 1.
// Index 20, read by many tests below, is the left sample of frame 10. Mixing also moves the voices
// on by that many frames.
std::vector<float> mix_frames(AudioMixer& m, std::size_t frames) {
    std::vector<float> out(frames * 2);
    m.mix(out);
    return out;
}

VoiceSettings with_pitch(float pitch, bool loop = false) {
    VoiceSettings s;
    s.pitch = pitch;
    s.loop = loop;
    return s;
}

// ---------------------------------------------------------------- ending and looping

TEST(VoiceTiming, NonLoopingClipEndsAfterItsLengthAndNotBefore) {
    const double length = 0.5;
    // The steps cover both cases: 0.02 divides 0.5 s evenly into 25 steps, while 0.3 overshoots,
    // with the clip still playing at 0.3 and over at 0.6.
    for (double dt : {1.0 / 60, 1.0 / 30, 0.02, 1.0 / 144, 0.3}) {
        SCOPED_TRACE(dt);
        AudioMixer m;
        const VoiceId v = m.play(constant_clip(0.1f, length));
        double t = 0;
        // The 1e-9 slack absorbs rounding in the summed t. With dt 0.02 the loop must stop after
        // 24 steps; a sum a hair under 0.5 would otherwise run a 25th step here and demand that
        // the finished clip still plays.
        while (t + dt < length - 1e-9) {
            m.advance(dt);
            t += dt;
            ASSERT_TRUE(m.is_playing(v)) << "ended early at " << t;
            EXPECT_NEAR(m.position_seconds(v), t, 1e-9);
        }
        // This step reaches or passes the length. An ended voice reports position 0, not the
        // clip's length.
        m.advance(dt);
        EXPECT_FALSE(m.is_playing(v));
        EXPECT_EQ(m.position_seconds(v), 0.0);
        EXPECT_EQ(m.active_voice_count(), 0);
    }
}

TEST(VoiceTiming, LoopKeepsPlayingAndItsPositionWraps) {
    const double length = 0.25;
    AudioMixer headless, mixed;
    const VoiceId a = headless.play(constant_clip(0.1f, length), with_pitch(1, true));
    const VoiceId b = mixed.play(constant_clip(0.1f, length), with_pitch(1, true));
    const double dt = 0.02;  // 960 output frames
    for (int frame = 1; frame <= 40; ++frame) {  // 0.8 s: over 3 lengths
        headless.advance(dt);
        mix_frames(mixed, 960);
        // Frame 13 is at 0.26 s, so 0.01 s into the second pass. Frame 25 is at 0.5 s, exactly two
        // lengths, and must read 0 rather than 0.25.
        const double expected = std::fmod(frame * dt, length);
        ASSERT_TRUE(headless.is_playing(a));
        ASSERT_TRUE(mixed.is_playing(b));
        EXPECT_NEAR(headless.position_seconds(a), expected, 1e-6) << frame;
        EXPECT_NEAR(mixed.position_seconds(b), expected, 1e-6) << frame;
    }
}

TEST(VoiceTiming, MixingAndAdvancingMoveVoicesAlike) {
    struct Case {
        int clip_rate;
        float pitch;
        bool loop;
    };
    // The mix covers rates equal to, below and not a simple fraction of the output rate, plus
    // slow, fast and backward pitch. The run is 40 frames, about 0.67 s, so the non-looping cases
    // end within it: at pitch 1 or -1 after 0.31 * 60 = 18.6 frames, in the 19th.
    const Case cases[] = {{48000, 1, false}, {44100, 1, false}, {22050, 1.5f, false},
                          {48000, 0.75f, true}, {32000, -1, false}, {44100, 2.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip_rate << " Hz, pitch " << c.pitch << (c.loop ? ", loop" : ""));
        AudioMixer headless, mixed;
        // 0.31 s, so that no clip ends exactly on a frame boundary.
        const VoiceId a = headless.play(constant_clip(0.1f, 0.31, c.clip_rate), with_pitch(c.pitch, c.loop));
        const VoiceId b = mixed.play(constant_clip(0.1f, 0.31, c.clip_rate), with_pitch(c.pitch, c.loop));
        for (int frame = 0; frame < 40; ++frame) {
            // Both twins get the same time: 800 output frames at kMixRate is what the headless one
            // is told in seconds.
            headless.advance(800.0 / kMixRate);  // 1/60 s
            mix_frames(mixed, 800);
            // Comparing in each frame catches a twin that ends one frame early or late, which a
            // check at the end of the run would miss.
            ASSERT_EQ(headless.is_playing(a), mixed.is_playing(b)) << "frame " << frame;
            EXPECT_NEAR(headless.position_seconds(a), mixed.position_seconds(b), 1e-6) << "frame " << frame;
        }
    }
}

// ---------------------------------------------------------------- volume, pitch, pan

TEST(VoiceShaping, VolumeScalesTheAmplitude) {
    for (float volume : {1.0f, 0.5f, 0.1f, 0.0f}) {
        SCOPED_TRACE(volume);
        AudioMixer m;
        VoiceSettings s;
        s.volume = volume;
        (void)m.play(sine_clip(1000, 0.8f, 0.1), s);
        // At 48000 Hz a 1000 Hz sine has 48 samples per period, so one sample falls on its crest
        // and the largest sample is the true amplitude.
        const std::vector<float> out = mix_frames(m, 4800);
        float peak_left = 0, peak_right = 0;
        for (std::size_t f = 0; f < 4800; ++f) {
            peak_left = std::max(peak_left, std::fabs(out[2 * f]));
            peak_right = std::max(peak_right, std::fabs(out[2 * f + 1]));
        }
        // A centred mono clip reaches both channels at its full amplitude; the centre position
        // costs no level.
        EXPECT_NEAR(peak_left, 0.8f * volume, 1e-4f);
        EXPECT_NEAR(peak_right, 0.8f * volume, 1e-4f);
    }
}

TEST(VoiceShaping, PitchAndClipRateSetTheDuration) {
    // A constant 0.1 s clip sounds for exactly (clip frames / step) output frames.
    struct Case {
        int clip_rate;
        float pitch;
        int sounding_frames;
    };
    // The step is clip rate * pitch / 48000. For 24000 Hz at pitch 2 the clip has 2400 frames and
    // the step is 1, giving 2400; for 96000 Hz at pitch 1 it has 9600 frames and the step is 2,
    // giving 4800.
    const Case cases[] = {{48000, 1.0f, 4800}, {48000, 2.0f, 2400}, {48000, 0.5f, 9600},
                          {24000, 1.0f, 4800}, {24000, 2.0f, 2400}, {96000, 1.0f, 4800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip_rate << " Hz at pitch " << c.pitch);
        AudioMixer m;
        const VoiceId v = m.play(constant_clip(0.5f, 0.1, c.clip_rate), with_pitch(c.pitch));
        // The buffer is longer than the longest case, 9600 frames, so each voice must have ended
        // by the time is_playing is asked.
        const std::vector<float> out = mix_frames(m, 12000);
        int sounding = 0;
        for (std::size_t f = 0; f < 12000; ++f) sounding += std::fabs(out[2 * f]) > 0.01f;
        // One frame of tolerance leaves room for how the last fractional step at the clip's end is
        // handled.
        EXPECT_NEAR(sounding, c.sounding_frames, 1);
        EXPECT_FALSE(m.is_playing(v));
    }
}

TEST(VoiceShaping, PitchTwoDoublesTheFrequency) {
    // Counts sign changes of the left channel over a quarter second. At 500 Hz that is 125
    // periods, about 250 changes, and about 500 at pitch 2; the tolerance of 2 allows for a
    // crossing at either edge.
    auto crossings = [](float pitch) {
        AudioMixer m;
        (void)m.play(sine_clip(500, 0.5f, 1.0), with_pitch(pitch, true));
        const std::vector<float> out = mix_frames(m, 48000 / 4);
        int n = 0;
        for (std::size_t f = 1; f < out.size() / 2; ++f) n += (out[2 * f - 2] < 0) != (out[2 * f] < 0);
        return n;
    };
    EXPECT_NEAR(crossings(2.0f), 2 * crossings(1.0f), 2);
}

TEST(VoiceShaping, PitchNearZeroHoldsSilentlyAndNegativePlaysBackwards) {
    AudioMixer m;
    // The last argument is the start position in seconds. With no pitch the voice stays alive at
    // 0.05 s, yet it must not put out the constant 0.5 it is resting on.
    const VoiceId still = m.play(constant_clip(0.5f, 0.2), with_pitch(0.0f), 0.05);
    std::vector<float> out = mix_frames(m, 2400);
    EXPECT_TRUE(m.is_playing(still));
    EXPECT_NEAR(m.position_seconds(still), 0.05, 1e-9);
    // The clip is positive throughout, so a maximum of 0 is enough to prove silence.
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    m.stop(still);

    const VoiceId back = m.play(constant_clip(0.5f, 0.2), with_pitch(-1.0f));
    EXPECT_NEAR(m.position_seconds(back), 0.2, 1e-9);  // starts from the end
    m.advance(0.05);
    EXPECT_NEAR(m.position_seconds(back), 0.15, 1e-9);
    // This leaves 0.001 s before the clip's start; the next 0.002 s crosses it, and a voice
    // playing backwards ends there.
    m.advance(0.149);
    EXPECT_TRUE(m.is_playing(back));
    m.advance(0.002);
    EXPECT_FALSE(m.is_playing(back));
}

TEST(VoiceShaping, PanBalancesBetweenChannels) {
    struct Case {
        float pan, left, right;
    };
    // Pan only turns down the channel it moves away from, by the factor 1 - |pan|. At 0.5 the left
    // is 0.4 * 0.5 = 0.2 and the right stays 0.4; at -0.25 the right is 0.4 * 0.75 = 0.3.
    const Case cases[] = {{0, 0.4f, 0.4f}, {-1, 0.4f, 0}, {1, 0, 0.4f}, {0.5f, 0.2f, 0.4f}, {-0.25f, 0.4f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        AudioMixer m;
        VoiceSettings s;
        s.pan = c.pan;
        (void)m.play(constant_clip(0.4f, 0.1), s);
        const std::vector<float> out = mix_frames(m, 64);
        // Indices 100 and 101 are the left and right samples of frame 50.
        EXPECT_NEAR(out[100], c.left, 1e-6f);
        EXPECT_NEAR(out[101], c.right, 1e-6f);
    }
}

TEST(VoiceShaping, StereoClipKeepsItsChannelsApart) {
    AudioMixer m;
    (void)m.play(AudioClip::create("lr", 2, kMixRate, {0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f}));
    // Only two of the clip's three frames are mixed, so the clip's end plays no part in the
    // result.
    const std::vector<float> out = mix_frames(m, 2);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
}

// ---------------------------------------------------------------- one-shots and space

TEST(OneShots, OverlappingShotsSumWithTheirOwnVolumes) {
    AudioMixer m;
    const AudioClipPtr clip = constant_clip(0.3f, 0.1);
    const VoiceId a = m.play_one_shot(clip, 1.0f);
    const VoiceId b = m.play_one_shot(clip, 0.5f);
    ASSERT_NE(a, b);
    // 0.3 * 1.0 + 0.3 * 0.5 = 0.45: each shot keeps its own volume although both share one clip.
    EXPECT_NEAR(mix_frames(m, 16)[20], 0.45f, 1e-6f);
    m.stop(a);
    mix_frames(m, 256);  // a fades out over one slice
    EXPECT_TRUE(m.is_playing(b));
    // With a's fade over, only b is left: 0.3 * 0.5 = 0.15.
    EXPECT_NEAR(mix_frames(m, 16)[20], 0.15f, 1e-6f);
}

TEST(OneShots, DistanceToTheListenerAttenuatesLinearly) {
    struct Case {
        float distance, blend, gain;
    };
    // With default distances the gain is 1 up to 1 m and falls in a straight line to 0 at 50 m: at
    // 25.5 m it is 24.5 / 49 = 0.5, at 13.25 m 36.75 / 49 = 0.75. The blend mixes that with the
    // flat gain of 1, so 0.5 at 50 m gives 0.5.
    const Case cases[] = {{0, 1, 1},       {1, 1, 1},       {25.5f, 1, 0.5f}, {50, 1, 0},
                          {80, 1, 0},      {50, 0.5f, 0.5f}, {13.25f, 1, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, blend " << c.blend);
        AudioMixer m;
        m.set_listener_position({10, 2, -1});
        VoiceSettings s;
        s.spatial_blend = c.blend;
        // The vector (0.6, 0, 0.8) has length 1, so the source lies exactly c.distance from the
        // listener. The offset from the origin shows that the distance is measured to the
        // listener.
        s.position = Vec3{10, 2, -1} + Vec3{0.6f, 0, 0.8f} * c.distance;
        (void)m.play(constant_clip(0.5f, 0.1), s);
        EXPECT_NEAR(mix_frames(m, 16)[20], 0.5f * c.gain, 1e-5f);
    }
    // The fire-and-forget form is fully spatial.
    AudioMixer m;
    (void)m.play_at_point(constant_clip(0.5f, 0.1), {0, 0, 25.5f}, 0.8f);
    EXPECT_NEAR(mix_frames(m, 16)[20], 0.5f * 0.8f * 0.5f, 1e-5f);
    // Equal minimum and maximum distances leave no slope to divide by; the gain must then switch
    // from 1 inside to 0 outside.
    EXPECT_FLOAT_EQ(distance_gain(5, 10, 10), 1.0f);
    EXPECT_FLOAT_EQ(distance_gain(11, 10, 10), 0.0f);
}

// ---------------------------------------------------------------- steering

TEST(VoiceControl, PauseHoldsThePositionAndResumeGoesOn) {
    AudioMixer m;
    const VoiceId v = m.play(constant_clip(0.5f, 1.0));
    m.advance(0.2);
    m.pause(v);
    EXPECT_FALSE(m.is_playing(v));
    EXPECT_TRUE(m.is_paused(v));
    m.advance(0.5);
    // Neither advancing nor mixing may move a paused voice, so the position checked next is still
    // 0.2.
    EXPECT_EQ(mix_frames(m, 16)[20], 0.0f);
    EXPECT_NEAR(m.position_seconds(v), 0.2, 1e-9);
    m.resume(v);
    m.advance(0.1);
    EXPECT_TRUE(m.is_playing(v));
    EXPECT_NEAR(m.position_seconds(v), 0.3, 1e-9);
}

TEST(VoiceControl, StopFadesOverOneSliceThenTheIdIsStale) {
    AudioMixer m;
    const VoiceId v = m.play(constant_clip(0.5f, 1.0, kMixRate), with_pitch(1, true));
    mix_frames(m, 64);
    m.stop(v);
    EXPECT_FALSE(m.is_playing(v));
    // The fade lasts one slice of 256 frames; index 510 below is the left sample of frame 255, the
    // last one in it.
    const std::vector<float> fade = mix_frames(m, 256);
    EXPECT_GT(fade[0], 0.45f);   // no step down to silence...
    EXPECT_LT(fade[510], 0.01f); // ...but a ramp
    EXPECT_EQ(mix_frames(m, 16)[20], 0.0f);
    // Must come before the next play: the finished voice's slot is given back here, which lets the
    // new voice take the same index.
    m.release_finished();
    // The slot is reused; the old id must not reach the new voice.
    const VoiceId w = m.play(constant_clip(0.5f, 1.0));
    EXPECT_EQ(w.index, v.index);
    EXPECT_NE(w, v);
    // Calls with the old id must do nothing. Matching by index alone would stop w, which now has
    // that slot.
    m.stop(v);
    m.pause(v);
    EXPECT_TRUE(m.is_playing(w));
    EXPECT_FALSE(m.settings(v));
}

TEST(VoiceControl, VolumeChangesRampInsteadOfStepping) {
    AudioMixer m;
    const VoiceId v = m.play(constant_clip(0.5f, 1.0));
    mix_frames(m, 256);
    // settings returns an optional value, so a change is made by editing a copy and handing it
    // back through set_settings.
    VoiceSettings s = *m.settings(v);
    s.volume = 0.0f;
    m.set_settings(v, s);
    const std::vector<float> out = mix_frames(m, 256);
    EXPECT_GT(out[0], 0.45f);
    // Index 256 is the left sample of frame 128, halfway down the 256-frame ramp: 0.5 * 0.5 =
    // 0.25.
    EXPECT_NEAR(out[256], 0.25f, 0.01f);
    EXPECT_EQ(mix_frames(m, 16)[20], 0.0f);
}

TEST(VoiceControl, SetPositionWrapsForLoopsAndClampsOtherwise) {
    AudioMixer m;
    const VoiceId loop = m.play(constant_clip(0.5f, 1.0), with_pitch(1, true));
    const VoiceId once = m.play(constant_clip(0.5f, 1.0));
    // In a clip of 1 s, 2.25 wraps to 0.25 for the loop, while -3 is held at 0 for the voice that
    // plays once.
    m.set_position_seconds(loop, 2.25);
    m.set_position_seconds(once, -3);
    EXPECT_NEAR(m.position_seconds(loop), 0.25, 1e-9);
    EXPECT_EQ(m.position_seconds(once), 0.0);
    m.set_position_seconds(once, 0.9);
    m.advance(0.2);
    EXPECT_FALSE(m.is_playing(once));
}

// ---------------------------------------------------------------- output as a whole

TEST(MixerOutput, MasterVolumeScalesAndPauseFreezesEverything) {
    AudioMixer m;
    const VoiceId v = m.play(constant_clip(0.5f, 1.0));
    m.set_master_volume(0.5f);
    EXPECT_NEAR(mix_frames(m, 16)[20], 0.25f, 1e-6f);
    m.set_paused(true);
    const double held = m.position_seconds(v);
    EXPECT_EQ(mix_frames(m, 4800)[20], 0.0f);
    m.advance(0.5);
    // Exact equality is meant: with the mixer paused, neither the 4800 mixed frames nor the
    // advance may move the voice. Unlike a paused voice, it still counts as playing.
    EXPECT_EQ(m.position_seconds(v), held);
    EXPECT_TRUE(m.is_playing(v));
    m.set_paused(false);
    m.advance(0.1);
    EXPECT_NEAR(m.position_seconds(v), held + 0.1, 1e-9);
}

TEST(MixerOutput, LoudSumsBendBelowFullScaleAndQuietOnesPassUntouched) {
    AudioMixer m;
    // Eight shots sum to 4.0, far past full scale; the output must stay at or under 1 but above
    // 0.99.
    for (int i = 0; i < 8; ++i) (void)m.play_one_shot(constant_clip(0.5f, 0.1));
    for (float v : mix_frames(m, 512)) {
        EXPECT_LE(v, 1.0f);
        EXPECT_GT(v, 0.99f);
    }
    AudioMixer two;  // a sum of exactly full scale bends just below it
    for (int i = 0; i < 2; ++i) (void)two.play_one_shot(constant_clip(0.5f, 0.1));
    const float bent = mix_frames(two, 16)[20];
    EXPECT_GT(bent, 0.9f);
    EXPECT_LT(bent, 0.99f);
    AudioMixer quiet;
    (void)quiet.play_one_shot(constant_clip(-0.75f, 0.1));
    // A sum of -0.75 comes out unchanged, so the bend may only begin beyond that level, on the
    // negative side too.
    EXPECT_FLOAT_EQ(mix_frames(quiet, 16)[20], -0.75f);
}

// ---------------------------------------------------------------- limits and bad arguments

TEST(MixerLimits, FullPoolCutsTheOldestOneShotButNeverALoop) {
    AudioMixer m;
    const AudioClipPtr clip = constant_clip(0.01f, 1.0);
    std::vector<VoiceId> shots;
    for (int i = 0; i < kMaxVoices; ++i) {
        shots.push_back(m.play_one_shot(clip));
        // The small advance staggers the shots, which makes shots[0] plainly the oldest when the
        // pool is full.
        m.advance(0.001);
    }
    const VoiceId extra = m.play_one_shot(clip);
    EXPECT_FALSE(extra.is_null());
    EXPECT_FALSE(m.is_playing(shots[0]));
    EXPECT_TRUE(m.is_playing(shots[1]));

    AudioMixer loops;
    for (int i = 0; i < kMaxVoices; ++i) (void)loops.play(clip, with_pitch(1, true));
    // Created after the pool is filled, so the count holds only what the two refused shots log.
    LogCapture log;
    EXPECT_TRUE(loops.play_one_shot(clip).is_null());
    EXPECT_TRUE(loops.play_one_shot(clip).is_null());
    EXPECT_EQ(log.lines().size(), 1u);  // reported once per shortage
}

TEST(MixerLimits, BadArgumentsLogOnceAndStayUsable) {
    AudioMixer m;
    LogCapture log;
    EXPECT_TRUE(m.play(nullptr).is_null());
    EXPECT_EQ(log.lines().size(), 1u);
    VoiceSettings s;
    // Three bad fields in one call give one log line, not three. Each is brought into range: NaN
    // volume to 0, pitch to kMaxPitch, pan to -1.
    s.volume = NAN;
    s.pitch = 1000;
    s.pan = -7;
    const VoiceId v = m.play(constant_clip(0.5f, 1.0), s);
    EXPECT_EQ(log.lines().size(), 2u);
    ASSERT_TRUE(m.settings(v));
    EXPECT_EQ(m.settings(v)->volume, 0.0f);
    EXPECT_EQ(m.settings(v)->pitch, kMaxPitch);
    EXPECT_EQ(m.settings(v)->pan, -1.0f);
    for (float x : mix_frames(m, 64)) EXPECT_FALSE(std::isnan(x));
    // Neither a NaN nor a negative time step has a check of its own; the calls only have to
    // return.
    m.advance(NAN);
    m.advance(-1);
    m.set_listener_position({NAN, 0, 0});
    EXPECT_EQ(m.listener_position(), Vec3::zero());
    m.set_master_volume(NAN);
    EXPECT_EQ(m.master_volume(), 0.0f);
}

}  // namespace
}  // namespace afus
