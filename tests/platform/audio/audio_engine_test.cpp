// The engine with either backend: headless advances voices by the frame
// time; the device opens on SDL's dummy driver; a missing device falls back
// to headless with one warning and behaves the same.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/audio/audio_engine.h"
#include "platform/audio/generated_sounds.h"
#include "platform/core/log.h"

namespace afus {
namespace {

// Plays "coin" and runs frames of 1/60 s until it ends; returns the frame count.
int frames_until_coin_ends(AudioEngine& audio) {
    const VoiceId v = audio.mixer().play_one_shot(audio.clips().load("generated:coin"));
    int frames = 0;
    while (audio.mixer().is_playing(v) && frames < 1000) {
        audio.advance(1.0 / 60);
        ++frames;
    }
    return frames;
}

TEST(AudioEngine, HeadlessAdvancesVoicesByTheFrameTime) {
    AudioEngine audio;
    EXPECT_FALSE(audio.has_device());
    EXPECT_EQ(audio.backend_name(), "headless");
    const int expected = static_cast<int>(std::ceil(generated_clip("coin")->length_seconds() * 60 - 1e-9));
    EXPECT_EQ(frames_until_coin_ends(audio), expected);
    EXPECT_EQ(audio.mixer().active_voice_count(), 0);
}

TEST(AudioEngine, LosingFocusPausesOutput) {
    AudioEngine audio;
    const VoiceId v = audio.mixer().play(audio.clips().load("generated:music"), {.loop = true});
    audio.advance(0.5);
    audio.set_focus(false);
    audio.advance(2.0);
    EXPECT_NEAR(audio.mixer().position_seconds(v), 0.5, 1e-9);
    audio.set_focus(true);
    audio.advance(0.25);
    EXPECT_NEAR(audio.mixer().position_seconds(v), 0.75, 1e-9);
}

TEST(AudioEngine, DeviceOpensOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    {
        AudioEngine audio(AudioOutput::Device);
        ASSERT_TRUE(audio.has_device()) << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_EQ(audio.backend_name(), "dummy");
        const VoiceId v = audio.mixer().play(audio.clips().load("generated:fan"), {.loop = true});
        EXPECT_TRUE(audio.mixer().is_playing(v));
        audio.advance(1.0 / 60);
        audio.mixer().stop(v);
        EXPECT_FALSE(audio.mixer().is_playing(v));
    }  // closing waits for the device thread
    EXPECT_TRUE(log.lines().empty());
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioEngine, NoDeviceFallsBackToHeadlessWithOneWarning) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    LogCapture log;
    AudioEngine audio(AudioOutput::Device);
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audio.has_device());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.lines()[0].text.starts_with("audio: no sound device; sound is off (")) << log.lines()[0].text;
    EXPECT_GT(frames_until_coin_ends(audio), 1);
    EXPECT_LT(frames_until_coin_ends(audio), 1000);
}

// A machine without a sound card: ALSA is probed and finds nothing. Our one
// line is all that is said; ALSA's own lines never reach standard error.
TEST(AudioEngine, NoCardIsOneLineAndNoAlsaChatter) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    char path[] = "/tmp/afus_stderr_XXXXXX";
    const int capture = ::mkstemp(path);
    ASSERT_GE(capture, 0);
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(capture, 2);
    bool has_device;
    std::size_t lines;
    {
        LogCapture log;  // keeps our own line off standard error, to count it here
        AudioEngine audio(AudioOutput::Device);
        has_device = audio.has_device();
        lines = log.lines().size();
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(capture);
    ::unsetenv("SDL_AUDIODRIVER");
    std::stringstream written;
    written << std::ifstream(path).rdbuf();
    std::remove(path);
    if (has_device) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(written.str(), "");
}

}  // namespace
}  // namespace afus
