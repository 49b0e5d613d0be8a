// Sound recipes as data: what the synthesiser makes of a recipe, every bad
// recipe one error naming the file and the field, and a content folder with
// a broken recipe still playing the others.
#include "platform/audio/sound_recipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/audio_clip_library.h"
#include "platform/audio/generated_sounds.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "wav_test_file.h"

namespace afus {
namespace {

using namespace afus::test;

// Parses a recipe that is expected to be valid. A failure is recorded with the parser's message,
// and the default recipe returned instead lets the caller go on without reading an empty optional.
SoundRecipe parsed(const std::string& text) {
    std::string error;
    std::optional<SoundRecipe> r = parse_sound_recipe(text, "t.sound.json", error);
    EXPECT_TRUE(r) << error;
    return r.value_or(SoundRecipe{});
}

int rising_zero_crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

TEST(SoundSynth, ToneHasItsPitchPeakAndCleanEnds) {
    // The "at" of a step is in seconds, not a fraction of the length: 0.25 s at 48000 samples per
    // second puts the change at sample 12000, the middle of this half-second sound.
    const std::vector<float> s = render_sound(parsed(R"({ "seconds": 0.5, "peak": 0.4,
        "layers": [ { "source": "sine", "frequency": { "curve": "step", "from": 500, "to": 1000, "at": 0.25 } } ] })"));
    // Stops on a wrong length, because the crossing counts below index up to sample 24000.
    ASSERT_EQ(s.size(), 24000u);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // The recipe's peak is the level the loudest sample reaches in the finished sound.
    EXPECT_NEAR(peak, 0.4f, 1e-4f);
    EXPECT_NEAR(rising_zero_crossings(s, 0, 12000), 125, 1);      // 500 Hz for 0.25 s
    EXPECT_NEAR(rising_zero_crossings(s, 12000, 24000), 250, 1);  // then 1000 Hz
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_LT(std::fabs(s.back()), 1e-3f) << "a one-off fades out";
}

// A note is [midi, start, length] with times in seconds. This one runs from 0.9 to 1.2 in a loop
// of 1 s, so its last 0.2 s must land on frames 0 to 9600, and its beginning on frames 43200 to
// 48000.
TEST(SoundSynth, WrapLoopSoundsTheTailAtTheStart) {
    // A stereo note starting in the last 0.1 s of a 1 s loop, panned hard left.
    const std::vector<float> s = render_sound(parsed(R"({ "seconds": 1, "channels": 2, "loop": "wrap",
        "layers": [ { "source": "sine", "pan": -1, "notes": [[69, 0.9, 0.3]] } ] })"));
    // 48000 frames of two interleaved channels.
    ASSERT_EQ(s.size(), 96000u);
    // Loudest absolute sample of one channel, with the range given in frames: frame f has its left
    // sample at 2 * f and its right one at 2 * f + 1.
    auto level = [&](std::size_t from, std::size_t to, int channel) {
        float m = 0;
        for (std::size_t f = from; f < to; ++f) m = std::max(m, std::fabs(s[2 * f + channel]));
        return m;
    };
    EXPECT_GT(level(0, 9000, 0), 0.4f) << "the note's last 0.2 s ring at the start";
    // The window starts a little after the wrapped tail ends at frame 9600 and stops just before
    // the note starts at 43200. Exact zero is required because no sound falls in between.
    EXPECT_EQ(level(10000, 43000, 0), 0.0f) << "and it is silent between";
    EXPECT_GT(level(43200, 48000, 0), 0.4f);
    EXPECT_LT(level(0, 48000, 1), 1e-6f) << "panned hard left";
}

TEST(SoundRecipes, BadRecipesAreOneErrorNamingTheFileAndTheField) {
    // A valid layer, spliced into the cases that test other fields, so that each of those recipes
    // has a single mistake for the parser to name.
    const std::string layer = R"({ "source": "noise" })";
    struct Case {
        std::string text;
        const char* error;
    };
    // The expected text starts with the file, then the path to the field, with list positions
    // counted from zero: layers[1] is the second layer. Misspelt fields such as "atack" must be
    // errors, or the setting would be dropped without a word. An exponential sweep multiplies by a
    // constant ratio, which cannot start from 0.
    const Case cases[] = {
        {"{ \"seconds\": 1, ", "t.sound.json: not valid JSON"},
        {"[1, 2]", "t.sound.json: expected an object, got [1,2]"},
        {R"({ "layers": [)" + layer + "] }", "t.sound.json: seconds: missing"},
        {R"({ "seconds": "long", "layers": [)" + layer + "] }", "t.sound.json: seconds: expected a number"},
        {R"({ "seconds": -1, "layers": [)" + layer + "] }", "t.sound.json: seconds: expected a number in 0.01..60"},
        {R"({ "seconds": 1, "volume": 2, "layers": [)" + layer + "] }", "t.sound.json: volume: unknown field"},
        {R"({ "seconds": 1, "channels": 3, "layers": [)" + layer + "] }", "t.sound.json: channels: expected 1 or 2"},
        {R"({ "seconds": 1, "loop": "forever", "layers": [)" + layer + "] }",
         "t.sound.json: loop: expected one of crossfade, wrap, got \"forever\""},
        {R"({ "seconds": 1, "layers": [] })", "t.sound.json: layers: expected a list of layers"},
        {R"({ "seconds": 1, "layers": [)" + layer + R"(, { "source": "kazoo" }] })",
         "t.sound.json: layers[1].source: expected one of sine, saw, pulses, noise, dust"},
        {R"({ "seconds": 1, "layers": [ { "source": "noise", "filter": { "type": "band", "cutoff": 900, "q": "high" } } ] })",
         "t.sound.json: layers[0].filter.q: expected a number, got \"high\""},
        {R"({ "seconds": 1, "layers": [ { "source": "sine", "frequency": { "curve": "exponential", "from": 0, "to": 9 } } ] })",
         "t.sound.json: layers[0].frequency: an exponential sweep needs from and to above 0"},
        {R"({ "seconds": 1, "layers": [ { "source": "sine", "envelope": { "atack": 0.1 } } ] })",
         "t.sound.json: layers[0].envelope.atack: unknown field"},
        {R"({ "seconds": 1, "layers": [ { "source": "sine", "notes": [[60, 0]] } ] })",
         "t.sound.json: layers[0].notes[0]: expected [midi, start, length]"},
        {R"({ "seconds": 1, "layers": [ { "source": "noise", "seed": 0 } ] })",
         "t.sound.json: layers[0].seed: expected a whole number"},
        {R"({ "seconds": 1, "layers": [ { "source": "noise", "start": [0.1, "later"] } ] })",
         "t.sound.json: layers[0].start[1]: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared inside the loop so that no message is left over from the case before.
        std::string error;
        EXPECT_FALSE(parse_sound_recipe(c.text, "t.sound.json", error));
        // Compares the beginning only, so the rest of a message, such as the value it got, may be
        // worded freely where a case leaves it out.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

TEST(SoundRecipes, ABrokenRecipeIsLoggedOnceAndTheOthersStillPlay) {
    TempDir content;
    const std::string good = R"({ "seconds": 0.1, "layers": [ { "source": "sine", "frequency": 440 } ] })";
    const std::string bad = R"({ "seconds": 0.1, "layers": [ { "source": "sine", "frequency": "A4" } ] })";
    content.write("sounds/beep.sound.json", Bytes(good.begin(), good.end()));
    content.write("sounds/honk.sound.json", Bytes(bad.begin(), bad.end()));
    content.write("sounds/notes.txt", Bytes{'x'});  // not a recipe
    // The generated sounds are looked up under the content root, which is shared by the whole
    // process, so it has to point at this folder before the first request below.
    set_content_root(content.path().string());
    LogCapture log;
    const std::span<const GeneratedSoundInfo> sounds = generated_sounds();
    // One sound out of three files: the broken recipe and the text file are left out. The name is
    // the file name without ".sound.json".
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, "beep");
    ASSERT_NE(generated_clip("beep"), nullptr);
    // 0.1 s at 48000 frames per second.
    EXPECT_EQ(generated_clip("beep")->frames(), 4800u);
    EXPECT_EQ(generated_clip("honk"), nullptr);
    // Checked after the request for "honk", so asking for the broken sound by name must not log
    // its error a second time.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "audio: sounds/honk.sound.json: layers[0].frequency: expected a number, { \"note\": ... } or a sweep, "
              "got \"A4\"");
    // Puts the shared root back, or later tests in this process would look for their sounds in a
    // folder that is about to be deleted.
    set_content_root(AFUS_CONTENT_DIR);
}

// A content folder without recipes (a --content folder of one's own) says so.
TEST(SoundRecipes, AFolderWithoutRecipesSaysSoWhenOneIsAskedFor) {
    TempDir content;
    set_content_root(content.path().string());
    // The library gets the folder for its files, while generated sounds follow the content root,
    // so both are pointed at the same empty folder.
    AudioClipLibrary lib(content.path());
    LogCapture log;
    EXPECT_FALSE(lib.load("generated:coin"));
    ASSERT_EQ(log.lines().size(), 1u);
    // The match ends before the folder's path, which differs from run to run because it contains
    // the process id.
    EXPECT_NE(log.lines()[0].text.find("no generated sound named \"coin\" (no sound recipes under "), std::string::npos)
        << log.lines()[0].text;
    set_content_root(AFUS_CONTENT_DIR);
}

}  // namespace
}  // namespace afus
