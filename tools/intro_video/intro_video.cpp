// afus_intro_video: draws and encodes the game's own video clips.
//
//   afus_intro_video OUTPUT.webm          the intro: the title "afus" rising
//                                         over a scrolling dusk landscape, with
//                                         a swell and a bell chord (4 s)
//   afus_intro_video --test OUTPUT.webm   the test clip: 1 s, 10 frames, each one
//                                         flat colour whose red channel tells
//                                         its index, over a 440 Hz tone
//
// VP8 pictures and Vorbis sound in WebM, through libavcodec's own encoders,
// one encoder thread, so the same build writes the same file.
//
// Index: clip settings, pictures, sound, encoding, main.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/text/font_library.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/text_bitmap.h"
#include "platform/text/text_layout.h"

namespace {

// Computes a short clip, pictures and sound, from nothing but formulas and one rendered title, and
// encodes it to a WebM file. The command line picks the settings; write_clip then sets up the
// muxer and both encoders, and for each picture draws it, converts it to YUV, encodes it and sends
// the sound that goes with it. Drawing and sound depend only on the frame index or the time, so
// between pictures only the encoders and the count of sent samples carry state. Both encoders must
// be flushed before the trailer is written.
constexpr double kPi = 3.14159265358979323846;
// Also the sound encoder's time base, so a sound timestamp is simply the index of its first
// sample.
constexpr int kSampleRate = 48000;

// ---------------------------------------------------------------- clip settings
struct ClipSettings {
    // The defaults are the intro: 100 frames at 25 a second make 4 s. Width and height are even in
    // both clips, which suits YUV 4:2:0 with its half-size colour planes.
    int width = 640;
    int height = 360;
    int fps = 25;
    int frames = 100;
    int video_bit_rate = 700'000;  // bits per second; the intro stays well under 1 MB
    // Switches the pictures, the sound and the sound bit rate, and leaves out the title.
    bool test_pattern = false;
};

// The red channel of test frame `index`; tests read it back to tell which
// frame is on screen, so the steps are far wider than VP8's error.
int test_frame_red(int index) { return 20 + 22 * index; }

// ---------------------------------------------------------------- pictures
struct Rgba {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows from the top
    void put(int x, int y, double r, double g, double b) {
        // Four bytes a pixel, row after row: at width 640, pixel (3, 2) starts at (2 * 640 + 3) *
        // 4 = 5132. Nothing checks the range here, so callers keep x and y inside the picture.
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        // Clamped because the sun is added on top of the sky and takes red past 1; the 0.5 rounds
        // to nearest instead of down.
        p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0, 1.0) * 255.0 + 0.5);
        p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0, 1.0) * 255.0 + 0.5);
        p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0, 1.0) * 255.0 + 0.5);
        p[3] = 255;
    }
};

// Goes from 0 at a to 1 at b, flat at both ends so that fades start and stop gently, and holds
// those values outside. It divides by b - a, so the two must differ. With a = 0, b = 0.4 and x =
// 0.1, t is 0.25 and the result about 0.16.
double smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The title, drawn once as coverage with the text module's fonts.
struct Title {
    afus::TextBitmap bitmap;
    // Stays false when no font is found and in the test clip; the frame is then drawn without a
    // title.
    bool ok = false;
};

Title make_title() {
    Title title;
    afus::FontLibrary fonts;
    const afus::FontChain& chain = fonts.default_chain();
    if (chain.empty()) {
        std::fprintf(stderr, "intro_video: no font installed; the title is left out\n");
        return title;
    }
    afus::TextLayoutOptions options;
    options.pixel_size = 132;
    afus::ShapedText shaped = afus::shape_text(fonts, chain, "afus", options);
    afus::GlyphAtlas atlas(fonts);
    // Eight extra pixels leave a margin of 4 on every side, so soft glyph edges are not cut off.
    int w = static_cast<int>(std::ceil(shaped.bounds.width())) + 8;
    int h = static_cast<int>(std::ceil(shaped.bounds.height())) + 8;
    title.bitmap = afus::TextBitmap::make_alpha(w, h);
    // Moves the text's own bounds to the margin: with a left bound of -3 the offset is 7, which
    // puts that edge at pixel 4.
    afus::render_text_to_bitmap(atlas, shaped, title.bitmap, {4 - shaped.bounds.left, 4 - shaped.bounds.top});
    title.ok = true;
    return title;
}

// Height of a rolling hill line at x (0..1 of the width), 0..1 of the height.
double hill(double x, double phase, double base, double amplitude) {
    // The weights 0.6 and 0.4 add up to 1, so the line stays within base plus or minus amplitude:
    // 0.64 to 0.72 for the far range, 0.75 to 0.85 for the near one. The caller raises phase with
    // time, which scrolls the hills to the left.
    return base + amplitude * (0.6 * std::sin(2 * kPi * (x * 1.3 + phase)) +
                               0.4 * std::sin(2 * kPi * (x * 3.1 + phase * 1.7) + 1.3));
}

void draw_intro_frame(const ClipSettings& clip, const Title& title, int index, Rgba& out) {
    const double t = static_cast<double>(index) / clip.fps;
    const double length = static_cast<double>(clip.frames) / clip.fps;
    // The first frame is fully black. The last of the intro is at 3.96 s, just short of the end,
    // so it keeps about 2% of its brightness.
    const double fade = smoothstep(0.0, 0.4, t) * (1.0 - smoothstep(length - 0.5, length, t));
    // Measured from the top, so the fall from 0.62 towards 0.52 lifts the sun.
    const double sun_y = 0.62 - 0.10 * (t / length);
    for (int y = 0; y < out.height; ++y) {
        const double v = static_cast<double>(y) / out.height;  // 0 at the top
        for (int x = 0; x < out.width; ++x) {
            const double u = static_cast<double>(x) / out.width;
            // Dusk sky: deep blue above, warm orange at the horizon.
            double r = 0.10 + 0.85 * v * v, g = 0.12 + 0.45 * v * v, b = 0.35 + 0.10 * (1 - v);
            // The sun, low and slowly rising.
            const double dx = (u - 0.70) * out.width / out.height, dy = v - sun_y;
            // dx was scaled by the aspect ratio, so distances are in picture heights and the disc
            // is round. Its radius is about 0.10 (36 pixels of 360), and the band from 0.09 to
            // 0.11 softens the rim.
            const double sun = 1.0 - smoothstep(0.09, 0.11, std::sqrt(dx * dx + dy * dy));
            r += sun * 0.9; g += sun * 0.6; b += sun * 0.2;
            // Two ranges of hills scrolling at different speeds (parallax).
            if (v > hill(u, t * 0.05, 0.68, 0.04)) { r = 0.30; g = 0.18; b = 0.28; }
            // Painted after the sky, the sun and the far range, because it simply replaces the
            // colour. Its phase runs about three times as fast as the far range's, which makes it
            // look nearer.
            if (v > hill(u, t * 0.16 + 0.3, 0.80, 0.05)) { r = 0.12; g = 0.08; b = 0.14; }
            out.put(x, y, r * fade, g * fade, b * fade);
        }
    }
    if (!title.ok) return;
    // The title fades in from 0.8 s and rises a little while it does.
    const double appear = smoothstep(0.8, 1.8, t) * fade;
    const int tw = title.bitmap.width, th = title.bitmap.height;
    const int ox = (out.width - tw) / 2;
    // The title's middle comes to rest at 30% of the height. It starts 18 pixels lower and settles
    // at 2.2 s, a little after it is fully opaque at 1.8 s.
    const int oy = static_cast<int>(out.height * 0.30 - th / 2.0 + 18 * (1 - smoothstep(0.8, 2.2, t)));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const int px = ox + x, py = oy + y;
            // A title larger than the picture, or partly outside it, is cropped rather than
            // written past the pixel buffer.
            if (px < 0 || py < 0 || px >= out.width || py >= out.height) continue;
            const double a = title.bitmap.alpha_at(x, y) / 255.0 * appear;
            if (a <= 0) continue;
            std::uint8_t* p = &out.pixels[(static_cast<std::size_t>(py) * out.width + px) * 4];
            for (int c = 0; c < 3; ++c) {
                const double warm = c == 0 ? 1.0 : c == 1 ? 0.95 : 0.85;
                // Mixes a warm white over the finished scene by coverage, so the scene must be
                // drawn first. At a = 0.5 a red of 40 becomes 20 + 127.5, rounded to 148.
                p[c] = static_cast<std::uint8_t>(p[c] * (1 - a) + 255.0 * warm * a + 0.5);
            }
        }
}

// Ten frames run from red 20 to 218. Index 10 would still fit with 240, but index 11 gives 262,
// which put() clamps to 255, so a longer clip needs smaller steps.
void draw_test_frame(int index, Rgba& out) {
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.put(x, y, test_frame_red(index) / 255.0, 0.5, 0.3);
}

// ---------------------------------------------------------------- sound
// Interleaved stereo floats at kSampleRate for the whole clip.
std::vector<float> make_sound(const ClipSettings& clip) {
    const double length = static_cast<double>(clip.frames) / clip.fps;
    // Samples per channel: 4 s give 192000, and the buffer holds twice as many floats for the two
    // sides.
    const auto count = static_cast<std::size_t>(std::llround(length * kSampleRate));
    std::vector<float> out(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double left = 0, right = 0;
        if (clip.test_pattern) {
            left = right = 0.3 * std::sin(2 * kPi * 440 * t);
        } else {
            // A low drone that swells, two voices apart in the stereo field.
            const double swell = smoothstep(0.0, 1.0, t) * (1 - smoothstep(length - 0.8, length, t));
            left += 0.12 * swell * std::sin(2 * kPi * 110 * t);
            // The right voice is 0.7 Hz above the left, so the two drift slowly in and out of
            // step, which gives the drone its width.
            right += 0.12 * swell * std::sin(2 * kPi * 110.7 * t);
            left += 0.05 * swell * std::sin(2 * kPi * 165 * t + 0.5);
            right += 0.05 * swell * std::sin(2 * kPi * 164.6 * t);
            // A bell chord (A major) when the title appears.
            if (t >= 0.8) {
                // Time since the bell was struck. The 0.8 s matches the start of the title's fade
                // in draw_intro_frame; move both together.
                const double s = t - 0.8;
                // Falls to about a fifth after one second. The 5 ms rise avoids a click at the
                // strike, and the closing fade brings the sound to silence by the end of the clip.
                const double env = std::exp(-s * 1.6) * (1 - smoothstep(length - 0.4, length, t)) * smoothstep(0, 0.005, s);
                const double notes[] = {440.0, 554.37, 659.25};
                for (int n = 0; n < 3; ++n) {
                    const double f = notes[n];
                    // The sines run from s, not t, so they start at zero on the strike. The
                    // overtone at 2.76 times the note is not a whole multiple, which sounds like
                    // metal, and it dies away sooner than the note.
                    const double tone = std::sin(2 * kPi * f * s) + 0.3 * std::sin(2 * kPi * 2.76 * f * s) * std::exp(-s * 3);
                    // The highest note is softer on the left and the lowest softer on the right,
                    // which spreads the chord while the middle note stays centred.
                    left += 0.09 * env * tone * (n == 2 ? 0.7 : 1.0);
                    right += 0.09 * env * tone * (n == 0 ? 0.7 : 1.0);
                }
            }
        }
        // No limiter is needed: drone (0.17) and chord (at most about 0.32) together stay under
        // 0.5 of full scale.
        out[i * 2] = static_cast<float>(left);
        out[i * 2 + 1] = static_cast<float>(right);
    }
    return out;
}

// ---------------------------------------------------------------- encoding
std::string av_error(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Returns false so that a caller can report and give up in one statement.
bool fail(const std::string& what) {
    std::fprintf(stderr, "intro_video: %s\n", what.c_str());
    return false;
}

// Owns the codec context only; the stream belongs to the format context and is freed with it.
struct Encoder {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    ~Encoder() { avcodec_free_context(&codec); }
};

// Sends one frame (nullptr flushes) and writes every packet that comes out.
bool encode(AVFormatContext* out, Encoder& enc, const AVFrame* frame) {
    int r = avcodec_send_frame(enc.codec, frame);
    if (r < 0) return fail("encoding: " + av_error(r));
    AVPacket* packet = av_packet_alloc();
    bool ok = true;
    // One frame may yield no packet or several. The loop normally ends when the encoder asks for
    // more input or, after a flush, reports the end of its stream.
    while ((r = avcodec_receive_packet(enc.codec, packet)) >= 0) {
        // The muxer may choose its own time base when the header is written; WebM counts
        // milliseconds, so picture 25 at 25 a second becomes 1000.
        av_packet_rescale_ts(packet, enc.codec->time_base, enc.stream->time_base);
        packet->stream_index = enc.stream->index;
        // Takes over the packet's data and leaves the packet blank, so the same one serves the
        // next round.
        if ((r = av_interleaved_write_frame(out, packet)) < 0) {
            ok = fail("writing: " + av_error(r));
            break;
        }
    }
    av_packet_free(&packet);
    return ok;
}

bool write_clip(const ClipSettings& clip, const char* path) {
    AVFormatContext* out = nullptr;
    int r = avformat_alloc_output_context2(&out, nullptr, "webm", path);
    if (r < 0 || !out) return fail(std::string("cannot write WebM: ") + av_error(r));

    // Pictures: VP8, a key frame every second so that seeking stays cheap.
    Encoder video;
    const AVCodec* vp8 = avcodec_find_encoder(AV_CODEC_ID_VP8);
    if (!vp8) return fail("this libavcodec has no VP8 encoder");
    video.codec = avcodec_alloc_context3(vp8);
    video.codec->width = clip.width;
    video.codec->height = clip.height;
    // One tick per picture, so a picture's timestamp is its index.
    video.codec->time_base = {1, clip.fps};
    video.codec->framerate = {clip.fps, 1};
    video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    video.codec->bit_rate = clip.video_bit_rate;
    video.codec->gop_size = clip.fps;
    video.codec->thread_count = 1;
    // WebM keeps the codec's setup data in the file header instead of the stream. The encoder has
    // to know this before it is opened.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) video.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(video.codec->priv_data, "deadline", "good", 0);
    if ((r = avcodec_open2(video.codec, vp8, nullptr)) < 0) return fail("VP8 encoder: " + av_error(r));
    video.stream = avformat_new_stream(out, nullptr);
    avcodec_parameters_from_context(video.stream->codecpar, video.codec);
    video.stream->time_base = video.codec->time_base;

    // Sound: Vorbis, stereo at 48 kHz (the mixer's own rate).
    Encoder audio;
    const AVCodec* vorbis = avcodec_find_encoder_by_name("libvorbis");
    if (!vorbis) vorbis = avcodec_find_encoder(AV_CODEC_ID_VORBIS);
    if (!vorbis) return fail("this libavcodec has no Vorbis encoder");
    audio.codec = avcodec_alloc_context3(vorbis);
    audio.codec->sample_rate = kSampleRate;
    av_channel_layout_default(&audio.codec->ch_layout, 2);
    // Takes the first format the encoder lists; after opening, anything but planar floats is
    // refused, because the loop below fills a separate float plane for each side.
    audio.codec->sample_fmt = vorbis->sample_fmts ? vorbis->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    audio.codec->bit_rate = clip.test_pattern ? 48'000 : 96'000;
    audio.codec->time_base = {1, kSampleRate};
    audio.codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;  // only the built-in encoder needs it
    if (out->oformat->flags & AVFMT_GLOBALHEADER) audio.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((r = avcodec_open2(audio.codec, vorbis, nullptr)) < 0) return fail("Vorbis encoder: " + av_error(r));
    if (audio.codec->sample_fmt != AV_SAMPLE_FMT_FLTP) return fail("the Vorbis encoder wants planar floats");
    audio.stream = avformat_new_stream(out, nullptr);
    // Copied only after opening, since the Vorbis setup headers exist from then on and the file
    // header needs them.
    avcodec_parameters_from_context(audio.stream->codecpar, audio.codec);
    audio.stream->time_base = audio.codec->time_base;

    // The file is opened after both encoders, so a missing encoder does not touch an existing
    // file.
    if ((r = avio_open(&out->pb, path, AVIO_FLAG_WRITE)) < 0) return fail(std::string(path) + ": " + av_error(r));
    if ((r = avformat_write_header(out, nullptr)) < 0) return fail("header: " + av_error(r));

    SwsContext* to_yuv = sws_getContext(clip.width, clip.height, AV_PIX_FMT_RGBA, clip.width, clip.height,
                                        AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = clip.width;
    picture->height = clip.height;
    av_frame_get_buffer(picture, 0);

    // A size of 0 means the encoder takes any number of samples, and 1024 is then used.
    const int sound_frame = audio.codec->frame_size > 0 ? audio.codec->frame_size : 1024;
    AVFrame* sound = av_frame_alloc();
    sound->format = AV_SAMPLE_FMT_FLTP;
    sound->sample_rate = kSampleRate;
    av_channel_layout_copy(&sound->ch_layout, &audio.codec->ch_layout);
    // Set before the buffer is allocated, as it decides the capacity; later chunks are this long
    // or shorter.
    sound->nb_samples = sound_frame;
    av_frame_get_buffer(sound, 0);

    // The test clip never looks for fonts, so it comes out the same on a machine without any.
    const Title title = clip.test_pattern ? Title{} : make_title();
    const std::vector<float> samples = make_sound(clip);
    const std::size_t total_samples = samples.size() / 2;
    std::size_t sent_samples = 0;
    Rgba rgba{clip.width, clip.height, std::vector<std::uint8_t>(static_cast<std::size_t>(clip.width) * clip.height * 4)};
    bool ok = true;
    for (int i = 0; i < clip.frames && ok; ++i) {
        if (clip.test_pattern) draw_test_frame(i, rgba);
        else draw_intro_frame(clip, title, i, rgba);
        // The encoder may still hold the previous picture's buffer; this gives the frame a fresh
        // one in that case, so the next drawing does not overwrite it.
        av_frame_make_writable(picture);
        const std::uint8_t* src[1] = {rgba.pixels.data()};
        const int src_stride[1] = {clip.width * 4};
        sws_scale(to_yuv, src, src_stride, 0, clip.height, picture->data, picture->linesize);
        picture->pts = i;
        ok = encode(out, video, picture);
        // Sound up to the end of this picture, so the file interleaves evenly.
        const auto until = std::min(total_samples, static_cast<std::size_t>((i + 1)) * kSampleRate / clip.fps);
        while (ok && sent_samples < until) {
            av_frame_make_writable(sound);
            // The last chunk may be short: 192000 samples in chunks of 1024 leave 512 for the end.
            const int n = static_cast<int>(std::min<std::size_t>(sound_frame, total_samples - sent_samples));
            sound->nb_samples = n;
            auto* left = reinterpret_cast<float*>(sound->data[0]);
            auto* right = reinterpret_cast<float*>(sound->data[1]);
            for (int s = 0; s < n; ++s) {
                left[s] = samples[(sent_samples + s) * 2];
                right[s] = samples[(sent_samples + s) * 2 + 1];
            }
            sound->pts = static_cast<std::int64_t>(sent_samples);
            ok = encode(out, audio, sound);
            sent_samples += n;
        }
    }
    // Flushing brings out the packets the encoders still hold back; without it the end of the clip
    // would be lost.
    ok = ok && encode(out, video, nullptr) && encode(out, audio, nullptr);
    if (ok && (r = av_write_trailer(out)) < 0) ok = fail("trailer: " + av_error(r));

    av_frame_free(&picture);
    av_frame_free(&sound);
    sws_freeContext(to_yuv);
    // Closed before the format context is freed, because the file handle is a member of it.
    avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

}  // namespace

// ---------------------------------------------------------------- main
int main(int argc, char** argv) {
    ClipSettings clip;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--test") {
            // Replaces the settings as a whole but not the path, so --test may stand before or
            // after the file name.
            clip = {.width = 160, .height = 90, .fps = 10, .frames = 10, .video_bit_rate = 200'000, .test_pattern = true};
        } else if (!path && !arg.starts_with("-")) {
            path = argv[i];
        } else {
            // A second file name or an unknown option clears the path, so it ends in the usage
            // message instead of being ignored.
            path = nullptr;
            break;
        }
    }
    if (!path) {
        std::fprintf(stderr, "usage: afus_intro_video [--test] OUTPUT.webm\n");
        return 2;
    }
    if (!write_clip(clip, path)) return 1;
    std::printf("wrote %s: %d x %d, %d frames at %d fps\n", path, clip.width, clip.height, clip.frames, clip.fps);
    return 0;
}
