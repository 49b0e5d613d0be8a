// Test helpers: WAV files written byte by byte, independent of the decoder,
// and a temporary folder that removes itself.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace afus::test {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as WAV requires: 0x1234 becomes 34 12. Bits above the lowest 16 are dropped.
inline void put_u16(Bytes& b, std::uint32_t v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
inline void put_u32(Bytes& b, std::uint32_t v) {
    put_u16(b, v & 0xffff);
    put_u16(b, v >> 16);
}
// Copies exactly four characters without the terminator, so shorter tags need padding, as in "fmt
// " with its space.
inline void put_tag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

enum class Kind { Int, Float };

// Encodes one sample the way a WAV writer does, independent of the decoder.
inline void put_sample(Bytes& b, float v, Kind kind, int bits) {
    // Copies the bit pattern of the float; a cast to an integer would convert the value instead.
    if (kind == Kind::Float && bits == 32) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        put_u32(b, u);
    } else if (kind == Kind::Float) {
        // Any other float width is written as a 64-bit double, low half first.
        double d = v;
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        put_u32(b, static_cast<std::uint32_t>(u));
        put_u32(b, static_cast<std::uint32_t>(u >> 32));
    } else if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128: 1.0 becomes 255 and -1.0 becomes 1.
        b.push_back(static_cast<std::uint8_t>(std::lround(v * 127.0f) + 128));
    } else {
        // Full scale is 32767 for 16 bits, so 0.25 gives 8191.75, rounded to 8192 and stored as 00
        // 20. Nothing is clamped: samples must lie in -1..1 and bits must be a multiple of 8.
        const double scale = std::ldexp(1.0, bits - 1) - 1.0;
        const auto i = static_cast<std::int64_t>(std::llround(v * scale));
        for (int k = 0; k < bits / 8; ++k) b.push_back(static_cast<std::uint8_t>((i >> (8 * k)) & 0xff));
    }
}

// Tests fill this by position, as in {Kind::Int, 16, 1, 48000}, so the order of the fields
// matters.
struct WavSpec {
    Kind kind = Kind::Int;
    int bits = 16;
    int channels = 1;
    int rate = 22050;
    bool extensible = false;
    bool junk_chunk_first = false;  // a LIST chunk with an odd size before fmt
};

// The format and data blocks are built first because each chunk states its size ahead of its
// contents.
inline Bytes make_wav(const WavSpec& spec, const std::vector<float>& interleaved) {
    Bytes fmt;
    // Format codes of the WAV standard: 1 is integer PCM, 3 is IEEE float. An extensible header
    // puts 0xFFFE here and carries the real code further on.
    const std::uint16_t code = spec.kind == Kind::Int ? 1 : 3;
    put_u16(fmt, spec.extensible ? 0xFFFE : code);
    put_u16(fmt, spec.channels);
    put_u32(fmt, spec.rate);
    put_u32(fmt, spec.rate * spec.channels * spec.bits / 8);
    put_u16(fmt, spec.channels * spec.bits / 8);
    put_u16(fmt, spec.bits);
    if (spec.extensible) {
        // Size of the extension that follows: 2 bytes of valid bits, 4 of speaker mask, and 16 of
        // sub-format, made of the code and the tail below.
        put_u16(fmt, 22);
        put_u16(fmt, spec.bits);
        put_u32(fmt, spec.channels == 2 ? 3 : 4);
        put_u16(fmt, code);
        const std::uint8_t guid_tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guid_tail, guid_tail + 14);
    }
    Bytes data;
    for (float v : interleaved) put_sample(data, v, spec.kind, spec.bits);

    Bytes out;
    put_tag(out, "RIFF");
    put_u32(out, 0);  // patched below
    put_tag(out, "WAVE");
    if (spec.junk_chunk_first) {
        put_tag(out, "LIST");
        // The size leaves out the pad byte, so a reader has to skip four bytes to find the next
        // chunk.
        put_u32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size plus its pad byte
    }
    put_tag(out, "fmt ");
    put_u32(out, static_cast<std::uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    put_tag(out, "data");
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The RIFF size excludes its own tag and size field. 100 mono 16-bit samples with a plain
    // header make 244 bytes, so it holds 236.
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);  // little-endian host, as on every target
    return out;
}

// Must be created inside a running test, whose name becomes part of the path. The process id keeps
// parallel runs apart, but two of these in one test would share a folder.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("afus_audio_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path write(const std::string& name, const Bytes& bytes) const {
        std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p;
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace afus::test
