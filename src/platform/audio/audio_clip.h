// Audio clips: immutable PCM sample data, and the file decoders that make them.
//
// A clip holds interleaved float samples in -1..1, mono or stereo, at its own
// sample rate (the mixer resamples). Clips never change once made, so the
// mixer's device thread may read them while the game thread holds them too;
// they are shared through AudioClipPtr.
//
// Index: AudioClip, decoders (WAV, OGG Vorbis), file loading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace afus {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// ---------------------------------------------------------------- AudioClip
class AudioClip {
public:
    // Channels must be 1 or 2, the rate 1..kMaxClipSampleRate Hz and the
    // sample count a non-zero whole number of frames; otherwise logs one error
    // naming the clip and returns nullptr. Non-finite samples become 0, so the
    // mixer never meets a NaN.
    static AudioClipPtr create(std::string name, int channels, int sample_rate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sample_rate() const { return sample_rate_; }
    std::size_t frames() const { return frames_; }
    double length_seconds() const { return static_cast<double>(frames_) / sample_rate_; }
    // Interleaved: frame f, channel c is samples()[f * channels() + c].
    std::span<const float> samples() const { return samples_; }
    float sample(std::size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

private:
    AudioClip(std::string name, int channels, int sample_rate, std::vector<float> samples);

    std::string name_;
    int channels_ = 1;
    int sample_rate_ = 48000;
    std::size_t frames_ = 0;
    std::vector<float> samples_;
};

inline constexpr int kMaxClipSampleRate = 384000;

// ---------------------------------------------------------------- decoders
// Each returns nullptr and sets `error` to one sentence (without the file
// name; the caller adds it) when the bytes are not a usable clip.

// RIFF WAVE: integer PCM of 8 (unsigned), 16, 24 or 32 bits, IEEE float of
// 32 or 64 bits, plain or extensible format chunk, mono or stereo.
AudioClipPtr decode_wav(std::span<const std::uint8_t> bytes, std::string name, std::string& error);
// Ogg Vorbis, mono or stereo.
AudioClipPtr decode_ogg(std::span<const std::uint8_t> bytes, std::string name, std::string& error);

// ---------------------------------------------------------------- files
// Reads a WAV or OGG file (told apart by content, not by extension). The
// clip is named `display_name` (the file path when empty). On any failure
// logs one error "audio: NAME: REASON" and returns nullptr.
AudioClipPtr load_clip_file(const std::filesystem::path& path, std::string display_name = {});

}  // namespace afus
