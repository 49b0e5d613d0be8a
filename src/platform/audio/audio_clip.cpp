/*
 * Reads sound files into memory and turns WAV bytes into float clips. load_clip_file picks a
 * decoder mainly by the first four bytes and logs the sentence the decoder leaves in its error
 * string. decode_wav walks the chunk list first, has parse_fmt check the format next, and converts
 * samples last, so convert_sample can rely on a known layout. Decoded samples go through
 * AudioClip::create, which makes the final checks before they become immutable.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/core/log.h"

namespace afus {

// ---------------------------------------------------------------- AudioClip

AudioClip::AudioClip(std::string name, int channels, int sample_rate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sample_rate_(sample_rate),
      frames_(samples.size() / static_cast<std::size_t>(channels)),
      samples_(std::move(samples)) {}

// The constructor is private and divides by the channel count, so these checks must run before it.
// The tests form one chain, which means only the first problem found is reported, and the modulo
// is reached only with 1 or 2 channels.
AudioClipPtr AudioClip::create(std::string name, int channels, int sample_rate, std::vector<float> samples) {
    std::string problem;
    if (channels != 1 && channels != 2) {
        problem = std::to_string(channels) + " channels (only mono and stereo clips are played)";
    } else if (sample_rate < 1 || sample_rate > kMaxClipSampleRate) {
        problem = "sample rate " + std::to_string(sample_rate) + " Hz is outside 1.." +
                  std::to_string(kMaxClipSampleRate);
    } else if (samples.empty()) {
        problem = "no samples";
    } else if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        problem = std::to_string(samples.size()) + " samples is not a whole number of " +
                  std::to_string(channels) + "-channel frames";
    }
    if (!problem.empty()) {
        log_error("audio: " + name + ": cannot make a clip: " + problem);
        return nullptr;
    }
    // Float files can carry NaN or infinity, and convert_sample passes them through unchanged.
    // This is the last point where the samples can still be written.
    for (float& s : samples) {
        if (!std::isfinite(s)) s = 0.0f;
    }
    return AudioClipPtr(new AudioClip(std::move(name), channels, sample_rate, std::move(samples)));
}

// ---------------------------------------------------------------- WAV

namespace {

std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t read_u32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more
    // shifted by 24 would not fit in an int. Bytes 80 BB 00 00 give 0xBB80, or 48000. The caller
    // must make sure four bytes are there.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tag_is(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

struct WavFormat {
    std::uint16_t code = 0;  // kFormatPcm or kFormatFloat after unwrapping extensible
    int channels = 0;
    int sample_rate = 0;
    // Bytes in one frame, that is, one sample for every channel together.
    int block_align = 0;
    int bits = 0;
};

struct Chunk {
    std::size_t offset = 0;  // of the chunk's body
    std::size_t size = 0;
};

std::string at_byte(std::size_t offset) { return " (at byte " + std::to_string(offset) + ")"; }

// Needs a chunk that already lies within bytes: only its size is checked here, not its end against
// the buffer. On failure the reason goes into error and the result is empty.
std::optional<WavFormat> parse_fmt(std::span<const std::uint8_t> bytes, Chunk fmt, std::string& error) {
    if (fmt.size < 16) {
        error = "fmt chunk is " + std::to_string(fmt.size) + " bytes, needs at least 16" + at_byte(fmt.offset);
        return std::nullopt;
    }
    const std::uint8_t* p = bytes.data() + fmt.offset;
    WavFormat f;
    f.code = read_u16(p);
    f.channels = read_u16(p + 2);
    // Clamped before the cast so that a huge rate stays a large positive int and the range check
    // below reports it as too high, not as a negative number.
    f.sample_rate = static_cast<int>(std::min<std::uint32_t>(read_u32(p + 4), 0x7fffffff));
    f.block_align = read_u16(p + 12);
    f.bits = read_u16(p + 14);
    if (f.code == kFormatExtensible) {
        // The sub-format GUID starts at offset 24 and is 16 bytes long, which makes 40.
        if (fmt.size < 40) {
            error = "extensible fmt chunk is " + std::to_string(fmt.size) + " bytes, needs 40" + at_byte(fmt.offset);
            return std::nullopt;
        }
        // The sub-format GUID starts with the plain format code.
        f.code = read_u16(p + 24);
    }
    if (f.code != kFormatPcm && f.code != kFormatFloat) {
        error = "sample format " + std::to_string(f.code) +
                " is not supported (only integer PCM and IEEE float are read)";
        return std::nullopt;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = std::to_string(f.channels) + " channels (only mono and stereo are read)";
        return std::nullopt;
    }
    if (f.sample_rate < 1 || f.sample_rate > kMaxClipSampleRate) {
        error = "sample rate " + std::to_string(f.sample_rate) + " Hz is outside 1.." +
                std::to_string(kMaxClipSampleRate);
        return std::nullopt;
    }
    const bool int_ok = f.code == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool float_ok = f.code == kFormatFloat && (f.bits == 32 || f.bits == 64);
    if (!int_ok && !float_ok) {
        error = std::to_string(f.bits) + "-bit " + (f.code == kFormatPcm ? "integer" : "float") +
                " samples are not supported (integer: 8, 16, 24, 32; float: 32, 64)";
        return std::nullopt;
    }
    // Samples must be tightly packed, since decode_wav steps by bits / 8 from one to the next.
    // 16-bit stereo needs 2 * 16 / 8 = 4 bytes per frame.
    if (f.block_align != f.channels * f.bits / 8) {
        error = "block align " + std::to_string(f.block_align) + " does not match " + std::to_string(f.channels) +
                " channels of " + std::to_string(f.bits) + " bits";
        return std::nullopt;
    }
    return f;
}

float convert_sample(const std::uint8_t* p, const WavFormat& f) {
    if (f.code == kFormatFloat) {
        if (f.bits == 32) {
            // The integer is assembled from little-endian bytes and its bits are then copied into
            // the float, which avoids both unaligned reads and aliasing trouble.
            std::uint32_t u = read_u32(p);
            float v;
            std::memcpy(&v, &u, sizeof v);
            return v;
        }
        std::uint64_t u = static_cast<std::uint64_t>(read_u32(p)) | (static_cast<std::uint64_t>(read_u32(p + 4)) << 32);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return static_cast<float>(v);
    }
    switch (f.bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
        // becomes about 0.992.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(read_u16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down by 8 copies
            // the sign. FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
            std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 24) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        // Only 32-bit integers reach the default, because parse_fmt refuses other sizes. Dividing
        // as double leaves a single rounding, at the cast to float.
        default: return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(read_u32(p))) / 2147483648.0);
    }
}

}  // namespace

AudioClipPtr decode_wav(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
    error.clear();
    if (bytes.size() < 12) {
        error = "too short to be a WAV file (" + std::to_string(bytes.size()) + " bytes)";
        return nullptr;
    }
    if (tag_is(bytes.data(), "RIFX") || tag_is(bytes.data(), "RF64")) {
        error = "big-endian and 64-bit WAV files are not supported";
        return nullptr;
    }
    if (!tag_is(bytes.data(), "RIFF") || !tag_is(bytes.data() + 8, "WAVE")) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }

    // Chunks may come in any order; keep the first fmt and data chunks.
    std::optional<Chunk> fmt, data;
    std::size_t pos = 12;
    // A chunk header takes 8 bytes, so this condition also keeps the subtraction for remaining
    // from wrapping. Fewer than 8 leftover bytes are ignored.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* head = bytes.data() + pos;
        const std::size_t body = pos + 8;
        const std::size_t remaining = bytes.size() - body;
        std::size_t size = read_u32(head + 4);
        if (size > remaining) {
            if (tag_is(head, "data")) {
                // Writers that were cut off (or that stream) leave the size
                // wrong; the samples that are there are still good.
                size = remaining;
            } else if (tag_is(head, "fmt ")) {
                error = "fmt chunk claims " + std::to_string(size) + " bytes but only " + std::to_string(remaining) +
                        " remain" + at_byte(pos);
                return nullptr;
            } else {
                break;  // a broken trailing chunk after the samples costs nothing
            }
        }
        // Only positions are noted here, because data may come before the fmt chunk needed to read
        // it.
        if (tag_is(head, "fmt ") && !fmt) fmt = Chunk{body, size};
        if (tag_is(head, "data") && !data) data = Chunk{body, size};
        // A 5-byte body moves pos on by 6. If that lands past the end, the loop condition stops
        // the walk.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!fmt) {
        error = "no fmt chunk";
        return nullptr;
    }
    std::optional<WavFormat> f = parse_fmt(bytes, *fmt, error);
    if (!f) return nullptr;
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }

    // Division drops a partial last frame: 10 bytes at 4 bytes per frame give 2 frames, and the
    // last 2 bytes go unread.
    const std::size_t frames = data->size / static_cast<std::size_t>(f->block_align);
    if (frames == 0) {
        // The offset is that of the body, so 8 is taken off to point at the chunk's header.
        error = "data chunk holds no complete sample frame" + at_byte(data->offset - 8);
        return nullptr;
    }
    const int bytes_per_sample = f->bits / 8;
    std::vector<float> samples(frames * static_cast<std::size_t>(f->channels));
    const std::uint8_t* p = bytes.data() + data->offset;
    // Samples times bytes_per_sample equals frames times block_align, which is at most the chunk
    // size, so p never reads past the data.
    for (float& s : samples) {
        s = convert_sample(p, *f);
        p += bytes_per_sample;
    }
    return AudioClip::create(std::move(name), f->channels, f->sample_rate, std::move(samples));
}

// ---------------------------------------------------------------- files

AudioClipPtr load_clip_file(const std::filesystem::path& path, std::string display_name) {
    if (display_name.empty()) display_name = path.generic_string();
    auto fail = [&](const std::string& reason) -> AudioClipPtr {
        log_error("audio: " + display_name + ": " + reason);
        return nullptr;
    };

    // The error_code overloads turn file system failures into a logged reason instead of an
    // exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("no such file");
    const auto file_size = std::filesystem::file_size(path, ec);
    constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
    if (ec) return fail("cannot read the file size");
    if (file_size > kMaxFileBytes) return fail("file is " + std::to_string(file_size >> 20) + " MiB, over the 256 MiB limit");

    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open the file");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file_size));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return fail("cannot read the file");
    }

    std::string error;
    const bool ogg_magic = bytes.size() >= 4 && tag_is(bytes.data(), "OggS");
    const bool ogg_name = path.extension() == ".ogg" || path.extension() == ".oga";
    // The extension matters only when the content does not settle it. A .ogg file that starts with
    // RIFF is read as WAV, while one with neither tag goes to the Ogg decoder, so the error speaks
    // of the format its name promised.
    AudioClipPtr clip = ogg_magic || (ogg_name && !(bytes.size() >= 4 && tag_is(bytes.data(), "RIFF")))
                            ? decode_ogg(bytes, display_name, error)
                            : decode_wav(bytes, display_name, error);
    if (!clip) return fail(error.empty() ? "cannot decode the file" : error);
    return clip;
}

}  // namespace afus
