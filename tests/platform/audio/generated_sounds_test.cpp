// Generated placeholder sounds and the clip library that hands them out.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/audio/audio_clip_library.h"
#include "platform/audio/generated_sounds.h"
#include "platform/core/log.h"
#include "wav_test_file.h"

namespace afus {
namespace {

using namespace afus::test;

TEST(GeneratedSounds, EveryClipIsPlayableAndClean) {
    std::set<std::string_view> names;
    // Stops the test here if the list is too short, because the checks below sit in a loop over it
    // and an empty list would pass them without testing anything.
    ASSERT_GE(generated_sounds().size(), 17u);
    for (const GeneratedSoundInfo& info : generated_sounds()) {
        SCOPED_TRACE(std::string(info.name));
        // The set holds views into the names of the sound list, not copies. insert() reports false
        // in second when the name is already there.
        EXPECT_TRUE(names.insert(info.name).second) << "duplicate name";
        const AudioClip* clip = generated_clip(info.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), info.name);
        EXPECT_GT(clip->frames(), 0u);
        EXPECT_GT(clip->length_seconds(), 0.05);
        EXPECT_LT(clip->length_seconds(), 10.0);
        float peak = 0.0f;
        // Tracked apart from the peak because std::max(peak, NaN) keeps the old peak: a clip full
        // of NaN would otherwise look merely silent.
        bool finite = true;
        for (float s : clip->samples()) {
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_GT(peak, 0.1f) << "inaudible";
        EXPECT_LE(peak, 0.95f) << "leaves no headroom for the mix";

        // Loops must not click at the seam; one-off sounds must not click at
        // their ends. Judged per channel against the clip's own largest step.
        const int ch = clip->channels();
        const std::size_t last = clip->frames() - 1;
        for (int c = 0; c < ch; ++c) {
            // The bound comes from the clip itself, so a noisy loop may have a bigger seam than a
            // smooth one. If neighbouring samples differ by at most 0.2, a seam from -0.05 to 0.1
            // (0.15) passes and one of 0.25 fails.
            float largest_step = 0.0f;
            for (std::size_t f = 1; f <= last; ++f) {
                largest_step = std::max(largest_step, std::fabs(clip->sample(f, c) - clip->sample(f - 1, c)));
            }
            if (info.loopable) {
                EXPECT_LE(std::fabs(clip->sample(0, c) - clip->sample(last, c)), largest_step) << "channel " << c;
            } else {
                // The start has to be ten times closer to zero than the end, which may still carry
                // the last of a fade.
                EXPECT_LT(std::fabs(clip->sample(0, c)), 1e-3f);
                EXPECT_LT(std::fabs(clip->sample(last, c)), 1e-2f);
            }
        }
    }
    // The count above would not notice one sound replaced by another, so these names are required
    // one by one.
    for (std::string_view n : {"step_stone", "step_grass", "fan", "lift", "music", "coin", "explosion"}) {
        EXPECT_TRUE(names.contains(n)) << n;
    }
    EXPECT_GE(generated_clip("music")->length_seconds(), 4.0);
    EXPECT_EQ(generated_clip("music")->channels(), 2);
}

// Compares addresses, not contents: a second request must hand out the same clip object, and the
// shared pointer must own that very object rather than a copy.
TEST(GeneratedSounds, SameClipEveryTimeAndNullForUnknownNames) {
    EXPECT_EQ(generated_clip("coin"), generated_clip("coin"));
    EXPECT_EQ(generated_clip_shared("coin").get(), generated_clip("coin"));
    EXPECT_EQ(generated_clip("nope"), nullptr);
    EXPECT_EQ(generated_clip(""), nullptr);
}

TEST(ClipLibrary, ReferencesMapToFilesFirstAndGeneratedSoundsOtherwise) {
    TempDir content;
    // 100 frames at 48000 Hz last about 2 ms, while generated clips must exceed 50 ms, so the
    // frame count alone tells the file clip from the generated one.
    content.write("sounds/coin.wav", make_wav({Kind::Int, 16, 1, 48000}, std::vector<float>(100, 0.25f)));
    content.write("sounds/wind.ogg.txt", {});  // not a clip: must not be picked for "wind"
    AudioClipLibrary lib(content.path());
    struct Case {
        const char* reference;
        const AudioClip* expected;  // nullptr: the file clip, checked by its length
    };
    // The "generated:" form yields the generated coin even though a coin file exists. The other
    // forms prefer the file, with or without prefix or extension. There is no door or music file
    // here, so those fall back to the generated sound of the same base name, whatever extension
    // was asked for.
    const Case cases[] = {
        {"generated:coin", generated_clip("coin")},
        {"asset:sounds/coin", nullptr},
        {"asset:sounds/coin.wav", nullptr},
        {"sounds/coin.wav", nullptr},
        {"asset:sounds/door", generated_clip("door")},
        {"asset:sounds/door.wav", generated_clip("door")},
        {"asset:sounds/music.ogg", generated_clip("music")},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        AudioClipPtr clip = lib.load(c.reference);
        ASSERT_TRUE(clip);
        if (c.expected) {
            EXPECT_EQ(clip.get(), c.expected);
        } else {
            EXPECT_EQ(clip->frames(), 100u);
        }
        EXPECT_TRUE(lib.exists(c.reference));
        // Pointer equality again, since a clip decoded a second time would have the same length
        // but another address.
        EXPECT_EQ(lib.load(c.reference), clip);  // cached
    }
    // Falling back from a missing file to a generated sound is normal and must not be logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST(ClipLibrary, BadReferencesLogOneErrorOnceAndGiveNoClip) {
    TempDir content;
    // Seven bytes: the tag is right, but a RIFF header takes twelve, so the decoder has to give up
    // on the length.
    content.write("sounds/broken.wav", Bytes{'R', 'I', 'F', 'F', 1, 2, 3});
    AudioClipLibrary lib(content.path());
    struct Case {
        const char* reference;
        const char* reason;
    };
    const Case cases[] = {
        {"generated:kazoo", "no generated sound named \"kazoo\""},
        {"asset:sounds/kazoo.wav", "no such file"},
        {"asset:../outside.wav", "must stay inside"},
        {"asset:/etc/passwd", "must stay inside"},
        {"asset:sounds/broken.wav", "too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        // A fresh capture for each reference, so the count below belongs to this one alone.
        LogCapture log;
        EXPECT_FALSE(lib.load(c.reference));
        EXPECT_FALSE(lib.load(c.reference));
        // Two failed loads, one line: the library has to remember the failure. The assert also
        // guards the indexing that follows.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.lines()[0].text.starts_with("audio: " + std::string(c.reference) + ": ")) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << log.lines()[0].text;
    }
    LogCapture quiet;
    // An empty reference means no clip was asked for, so it gives none and logs nothing.
    EXPECT_FALSE(lib.load(""));
    EXPECT_TRUE(quiet.lines().empty());
}

}  // namespace
}  // namespace afus
