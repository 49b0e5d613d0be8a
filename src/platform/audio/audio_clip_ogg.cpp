// Ogg Vorbis decoding through stb_vorbis. Debian's libstb already holds the
// decoder's code, so only its declarations are compiled here.
#include <climits>
#include <cstdlib>

#include "platform/audio/audio_clip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace afus {

namespace {

// Related codes share one sentence, and the default covers the rest, so the caller gets readable
// text for any code.
const char* vorbis_error_text(int code) {
    switch (code) {
        case VORBIS_outofmem: return "out of memory while decoding";
        case VORBIS_unexpected_eof: return "the file ends early";
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream: return "the Vorbis stream is damaged";
        case VORBIS_invalid_first_page:
        case VORBIS_missing_capture_pattern: return "not an Ogg Vorbis file (bad first page)";
        case VORBIS_invalid_stream_structure_version:
        case VORBIS_continued_packet_flag_invalid:
        case VORBIS_incorrect_stream_serial_number: return "the Ogg stream structure is invalid";
        case VORBIS_cant_find_last_page: return "the last Ogg page is missing";
        case VORBIS_seek_failed: return "the stream cannot be read to its end";
        case VORBIS_ogg_skeleton_not_supported: return "Ogg skeleton streams are not supported";
        case VORBIS_feature_not_supported: return "the stream uses an unsupported Vorbis feature";
        default: return "the Ogg Vorbis stream cannot be decoded";
    }
}

}  // namespace

AudioClipPtr decode_ogg(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
    error.clear();
    // stb_vorbis takes the length as an int, so the upper bound must hold before the cast below.
    if (bytes.size() < 4 || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = bytes.size() < 4 ? "too short to be an Ogg Vorbis file (" + std::to_string(bytes.size()) + " bytes)"
                                 : "file too large";
        return nullptr;
    }
    int code = 0;
    // The decoder reads from bytes in place, so they must stay alive until the close. The final
    // nullptr lets it allocate its own working memory.
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
    if (!v) {
        error = vorbis_error_text(code);
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    // From here on, each way out has to close v. The info is a copy and stays usable after that.
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(v);
        error = std::to_string(info.channels) + " channels (only mono and stereo are read)";
        return nullptr;
    }
    if (info.sample_rate < 1 || info.sample_rate > static_cast<unsigned>(kMaxClipSampleRate)) {
        stb_vorbis_close(v);
        error = "sample rate " + std::to_string(info.sample_rate) + " Hz is outside 1.." +
                std::to_string(kMaxClipSampleRate);
        return nullptr;
    }

    // Decode frame by frame rather than trusting the stream length, which a
    // damaged last page can misstate.
    std::vector<float> samples;
    const unsigned expected = stb_vorbis_stream_length_in_samples(v);
    // The stated length only sizes the reservation. Zero or an implausibly large value skips it,
    // and the vector grows as frames arrive.
    if (expected > 0 && expected < (1u << 28)) samples.reserve(static_cast<std::size_t>(expected) * info.channels);
    for (;;) {
        int channels = 0;
        float** output = nullptr;
        // Returns the number of samples per channel, with one array for each channel. The loop
        // below interleaves them, so stereo is stored as left 0, right 0, left 1, right 1. The
        // arrays belong to the decoder and are copied before the next call.
        const int n = stb_vorbis_get_frame_float(v, &channels, &output);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < info.channels; ++c) samples.push_back(output[c][i]);
        }
    }
    // Must be read before the close, which frees the decoder.
    const int last_error = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    // A decoding error counts only when nothing came out. A stream that breaks partway still
    // yields a clip of the samples decoded up to there.
    if (samples.empty()) {
        error = last_error != VORBIS__no_error ? vorbis_error_text(last_error) : "the stream holds no samples";
        return nullptr;
    }
    return AudioClip::create(std::move(name), info.channels, static_cast<int>(info.sample_rate), std::move(samples));
}

}  // namespace afus
