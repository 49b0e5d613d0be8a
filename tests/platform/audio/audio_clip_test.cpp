// WAV and OGG decoding: every supported sample layout reads back the values
// written, and every kind of bad file gives one clear error and no clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "ogg_test_file.h"
#include "wav_test_file.h"

namespace afus {
namespace {

using namespace afus::test;

// ---------------------------------------------------------------- good files

TEST(WavDecoding, EverySampleLayoutReadsBackTheWrittenValues) {
    // The tolerance follows the step size of each layout: an 8-bit step is 1/128, about 0.0078, so
    // 0.01 leaves room for rounding, while 32-bit float must come back unchanged.
    struct Case {
        const char* label;
        WavSpec spec;
        float tolerance;
    };
    const Case cases[] = {
        {"8-bit mono", {Kind::Int, 8, 1}, 1.0f / 100},
        {"16-bit mono", {Kind::Int, 16, 1}, 1e-4f},
        {"16-bit stereo", {Kind::Int, 16, 2, 44100}, 1e-4f},
        {"24-bit stereo", {Kind::Int, 24, 2, 48000}, 1e-6f},
        {"32-bit int mono", {Kind::Int, 32, 1, 8000}, 1e-6f},
        {"32-bit float stereo", {Kind::Float, 32, 2}, 0.0f},
        {"64-bit float mono", {Kind::Float, 64, 1}, 1e-7f},
        {"extensible 24-bit", {Kind::Int, 24, 2, 96000, true}, 1e-6f},
        {"extensible float", {Kind::Float, 32, 1, 48000, true}, 0.0f},
        {"chunk before fmt", {Kind::Int, 16, 1, 22050, false, true}, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int frames = 50;
        std::vector<float> written;
        for (int f = 0; f < frames; ++f) {
            // Samples are interleaved, channel by channel within a frame. The phase shift by
            // channel makes the sides differ (frame 0 of a stereo clip holds 0 and about 0.757),
            // so swapped channels would show. The 0.9 keeps every value clear of full scale.
            for (int ch = 0; ch < c.spec.channels; ++ch) written.push_back(0.9f * std::sin(0.3f * f + ch));
        }
        std::string error;
        AudioClipPtr clip = decode_wav(make_wav(c.spec, written), "test.wav", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.spec.channels);
        EXPECT_EQ(clip->sample_rate(), c.spec.rate);
        // An assertion rather than an expectation, because the loop below indexes the clip's
        // samples by the count written.
        ASSERT_EQ(clip->frames(), static_cast<std::size_t>(frames));
        EXPECT_DOUBLE_EQ(clip->length_seconds(), static_cast<double>(frames) / c.spec.rate);
        for (std::size_t i = 0; i < written.size(); ++i) {
            // The extra 1e-7 is the only slack the float layouts with zero tolerance get.
            ASSERT_NEAR(clip->samples()[i], written[i], c.tolerance + 1e-7f) << "sample " << i;
        }
    }
}

TEST(WavDecoding, IntegerExtremesMapToMinusOneAndJustBelowOne) {
    // Full-scale negative is exactly -1; positive full scale falls just short.
    Bytes wav = make_wav({Kind::Int, 16, 1}, {0.0f, 0.0f});
    // The sample data ends the file, and two 16-bit mono samples take 4 bytes, so this is the low
    // byte of the first one. WAV stores the low byte first.
    const std::size_t data = wav.size() - 4;
    wav[data] = 0x00, wav[data + 1] = 0x80;      // -32768
    wav[data + 2] = 0xff, wav[data + 3] = 0x7f;  // 32767
    std::string error;
    AudioClipPtr clip = decode_wav(wav, "x", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->sample(0, 0), -1.0f);
    // Both signs are divided by 32768, which is why the positive end stops at about 0.99997.
    EXPECT_FLOAT_EQ(clip->sample(1, 0), 32767.0f / 32768.0f);
}

TEST(WavDecoding, DataChunkCutShortKeepsTheWholeFramesThatAreThere) {
    Bytes wav = make_wav({Kind::Int, 16, 2}, std::vector<float>(20, 0.5f));  // 10 frames
    // A stereo 16-bit frame is 4 bytes, so 40 bytes of data shrink to 34: 8 whole frames and 2
    // stray bytes that must be dropped. The size in the chunk header still says 40.
    wav.erase(wav.end() - 6, wav.end());  // one and a half frames lost
    std::string error;
    AudioClipPtr clip = decode_wav(wav, "x", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frames(), 8u);
}

// ---------------------------------------------------------------- bad files

TEST(WavDecoding, BadFilesGiveOneErrorNamingTheFileAndNoClip) {
    const Bytes good = make_wav({Kind::Int, 16, 1}, std::vector<float>(8, 0.25f));
    // Patches a copy in place and leaves the file's length alone, so the offset plus the patch
    // must stay inside the file.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // Layout of `good`: RIFF header 0..11, "fmt " at 12, its body at 20 (code 20,
    // channels 22, rate 24, align 32, bits 34), "data" at 36, its size at 40.
    struct Case {
        const char* label;
        Bytes bytes;
        // Text that must occur somewhere in the logged line, so that a file rejected for another
        // reason fails the test.
        const char* reason;
    };
    // Each patched case changes one field of a valid mono 16-bit file, so the expected reason is
    // the only thing wrong with it. Block align 4, for example, is a legal number but disagrees
    // with the 2 bytes such a frame takes.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"text file", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "no RIFF/WAVE header"},
        {"big-endian", with(0, {'R', 'I', 'F', 'X'}), "big-endian"},
        {"header only", Bytes(good.begin(), good.begin() + 12), "no fmt chunk"},
        {"no data chunk", Bytes(good.begin(), good.begin() + 36), "no data chunk"},
        {"fmt too short", with(16, {8, 0, 0, 0}), "needs at least 16"},
        {"fmt beyond file", with(16, {0xff, 0xff, 0, 0}), "fmt chunk claims"},
        {"compressed", with(20, {2, 0}), "sample format 2 is not supported"},
        {"zero channels", with(22, {0, 0}), "0 channels"},
        {"six channels", with(22, {6, 0}), "6 channels"},
        {"zero rate", with(24, {0, 0, 0, 0}), "sample rate 0 Hz"},
        {"12-bit", with(34, {12, 0}), "12-bit integer"},
        {"wrong block align", with(32, {4, 0}), "block align 4"},
        {"empty data", with(40, {0, 0, 0, 0}), "no complete sample frame"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto path = dir.write("bad.wav", c.bytes);
        // Created anew for each case, so the count of one below belongs to this load alone.
        LogCapture log;
        AudioClipPtr clip = load_clip_file(path, "sounds/bad.wav");
        EXPECT_FALSE(clip);
        // Stops here if nothing was logged, since the checks below read the first line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        // The message carries the display name passed to the loader, not the temporary path on
        // disk.
        EXPECT_TRUE(log.lines()[0].text.starts_with("audio: sounds/bad.wav: ")) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << log.lines()[0].text;
    }
}

TEST(WavDecoding, RandomGarbageAfterTheHeaderNeverCrashes) {
    // Every prefix of a valid file, and the file with each header byte
    // flipped: each must decode or fail cleanly. A prefix fails until it
    // holds the 44-byte header and one whole frame, then keeps its whole frames.
    const Bytes good = make_wav({Kind::Int, 24, 2}, std::vector<float>(16, -0.5f));
    // Two channels of 3 bytes make a 6-byte frame, so the 16 values are 8 frames and the file is
    // 92 bytes long.
    const std::size_t header = 44, frame_bytes = 6;
    ASSERT_EQ(good.size(), header + 8 * frame_bytes);
    std::string error;
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(testing::Message() << n << " bytes");
        error.clear();
        AudioClipPtr clip = decode_wav(std::span(good.data(), n), "x", error);
        // With 49 bytes the first frame is one byte short and decoding must fail. With 50 it
        // yields one frame, and with 61 it yields two, the 5 bytes left over being ignored.
        if (n < header + frame_bytes) {
            EXPECT_FALSE(clip);
            EXPECT_FALSE(error.empty());
        } else {
            ASSERT_TRUE(clip) << error;
            EXPECT_EQ(clip->frames(), (n - header) / frame_bytes);
            // The second channel holds the last bytes of the first frame, so at 50 bytes this
            // reads right up to the end of the input.
            EXPECT_FLOAT_EQ(clip->sample(0, 1), -0.5f);
        }
    }
    for (std::size_t i = 0; i < 44 && i < good.size(); ++i) {
        Bytes b = good;
        // XOR with a non-zero value is sure to change the byte, and the fresh copy keeps the
        // damage to one byte per round.
        b[i] ^= 0xA5;
        AudioClipPtr clip = decode_wav(b, "x", error);
        EXPECT_TRUE(clip || !error.empty()) << "byte " << i;
    }
}

TEST(OggDecoding, SilentStreamDecodesToItsChannelsRateAndLength) {
    struct Case {
        int channels, rate, packets;
    };
    for (const Case& c : {Case{1, 22050, 20}, Case{2, 44100, 200}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
        std::string error;
        AudioClipPtr clip = decode_ogg(make_silent_ogg(c.channels, c.rate, c.packets), "x.ogg", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sample_rate(), c.rate);
        // Vorbis overlaps each block with the one before it, so the first audio packet yields no
        // samples. Each later one adds 128 here: 20 packets give 19 * 128 = 2432 frames.
        EXPECT_EQ(clip->frames(), static_cast<std::size_t>((c.packets - 1) * 128));
        for (float s : clip->samples()) ASSERT_EQ(s, 0.0f);
    }
}

TEST(OggDecoding, DamagedStreamsFailCleanly) {
    const Bytes good = make_silent_ogg(2, 48000, 10);
    std::string error;
    // Starts from empty input and moves the cut 7 bytes at a time, so it lands at many different
    // places within the stream's structures.
    for (std::size_t n = 0; n < good.size(); n += 7) {
        AudioClipPtr clip = decode_ogg(std::span(good.data(), n), "x", error);
        EXPECT_TRUE(clip || !error.empty()) << n << " bytes";
    }
    // This stream is not cut or altered; it is turned down for its channel count alone.
    Bytes three = make_silent_ogg(3, 48000, 10);
    EXPECT_FALSE(decode_ogg(three, "x", error));
    EXPECT_NE(error.find("3 channels"), std::string::npos) << error;
}

TEST(ClipFiles, MissingFileAndBadOggAreReportedOnce) {
    TempDir dir;
    struct Case {
        const char* label;
        std::filesystem::path path;
        const char* reason;
    };
    Bytes not_vorbis = {'O', 'g', 'g', 'S'};
    // Growing the buffer keeps the four magic bytes and fills the rest with junk, so the data
    // looks like Ogg only at its very start.
    not_vorbis.resize(200, 0x11);
    // The files are written while this table is built, before any log capture in the loop begins.
    // The last one lacks the Ogg magic, so only its extension marks it as Ogg.
    const Case cases[] = {
        {"missing", dir.path() / "nope.wav", "no such file"},
        {"ogg magic, junk body", dir.write("a.ogg", not_vorbis), "ogg"},
        {"ogg name, wav-less junk", dir.write("b.ogg", Bytes(64, 0x42)), "ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        EXPECT_FALSE(load_clip_file(c.path, "clip"));
        ASSERT_EQ(log.lines().size(), 1u);
        std::string text = log.lines()[0].text;
        // Lower-casing lets the reasons match whatever capitals the message uses. The lambda takes
        // an unsigned char because tolower is undefined for negative values other than EOF.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_TRUE(text.starts_with("audio: clip: ")) << text;
        EXPECT_TRUE(text.find(c.reason) != std::string::npos || text.find("vorbis") != std::string::npos) << text;
    }
}

TEST(ClipFiles, GoodWavFileLoadsUnderItsDisplayName) {
    TempDir dir;
    // 480 mono frames at 48000 Hz last exactly 0.01 s, the length checked below.
    const auto path = dir.write("tone.wav", make_wav({Kind::Int, 16, 1, 48000}, std::vector<float>(480, 0.1f)));
    AudioClipPtr clip = load_clip_file(path, "asset:sounds/tone.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "asset:sounds/tone.wav");
    EXPECT_DOUBLE_EQ(clip->length_seconds(), 0.01);
}

TEST(AudioClipCreate, RejectsWhatTheMixerCannotPlayAndCleansNaN) {
    LogCapture log;
    // Each call breaks one rule and keeps the others. Nine samples divide evenly into three
    // channels, so only the channel count is wrong here, while the next call has three samples
    // that cannot fill whole stereo frames.
    EXPECT_FALSE(AudioClip::create("three", 3, 48000, std::vector<float>(9)));
    EXPECT_FALSE(AudioClip::create("odd", 2, 48000, std::vector<float>(3)));
    EXPECT_FALSE(AudioClip::create("empty", 1, 48000, {}));
    EXPECT_FALSE(AudioClip::create("rate", 1, 0, std::vector<float>(3)));
    // One capture spans all four calls, so each rejection is expected to log a single line.
    EXPECT_EQ(log.lines().size(), 4u);
    // Unlike the cases above, non-finite samples do not cost the clip: they become silence in
    // place, and the samples keep their positions.
    AudioClipPtr clip = AudioClip::create("nan", 1, 48000, {0.5f, NAN, INFINITY});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sample(1, 0), 0.0f);
    EXPECT_EQ(clip->sample(2, 0), 0.0f);
}

}  // namespace
}  // namespace afus
