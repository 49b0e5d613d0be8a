/*
 * Turns a video file held in memory into a stereo sound track and RGBA pictures through FFmpeg.
 * Probing, sound decoding and picture decoding each open their own demuxer over the same shared
 * bytes, so their read positions do not disturb each other. A worker thread opens the picture
 * track, decodes the whole sound track if asked, then keeps a short queue of pictures filled while
 * the caller takes the due ones out. Queue, recycled pixel buffers, seek request and error are
 * shared under one mutex, and one condition variable wakes both sides. A seek bumps a generation
 * number, by which the worker recognises a picture that was begun before it.
 */
#include "platform/video/video_decoder_local.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace afus::video_detail {

namespace {

constexpr int kSoundRate = 48000;  // the mixer's rate: no resampling at play time
// probe_media refuses longer sides. At the limit one RGBA picture takes 8192 * 8192 * 4 bytes,
// which is 256 MiB.
constexpr int kMaxPictureSide = 8192;

std::string av_error(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg would print its own diagnostics to standard error; ours name the
// file once instead.
void quiet_ffmpeg_log() {
    static std::once_flag once;
    // The log level belongs to the whole process, and containers may be opened on several threads,
    // hence the once-flag.
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// ---------------------------------------------------------------- Container
// libavformat reading from bytes in memory.
class Container {
public:
    // The format goes first because it still points at io_. With custom input neither
    // avformat_close_input nor avio_context_free releases the buffer, and libavformat may have
    // replaced the one allocated in open, so it is freed through io_->buffer.
    ~Container() {
        avformat_close_input(&format);
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
    }

    // Returns "" on success, otherwise the reason. The callbacks keep the address of this object,
    // so it must stay where it is once opened.
    std::string open(const MediaBytes& bytes) {
        quiet_ffmpeg_log();
        bytes_ = bytes;
        constexpr int kBufferSize = 32 * 1024;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
        io_ = avio_alloc_context(buffer, kBufferSize, 0, this, &Container::read, nullptr, &Container::seek);
        if (!io_) {
            // A failed avio_alloc_context leaves the buffer with the caller.
            av_free(buffer);
            return "out of memory";
        }
        format = avformat_alloc_context();
        format->pb = io_;
        // Marks the I/O context as ours, so that closing the format leaves it for the destructor.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        int r = avformat_open_input(&format, "", nullptr, nullptr);  // frees `format` on failure
        if (r < 0) return "not a video file (" + av_error(r) + ")";
        // Some formats say little in their headers, so this reads ahead to fill in the stream
        // parameters. The packets it reads are buffered and still come out of av_read_frame later.
        if ((r = avformat_find_stream_info(format, nullptr)) < 0) return "unreadable streams (" + av_error(r) + ")";
        return {};
    }

    AVFormatContext* format = nullptr;

private:
    // Gives a short count near the end and AVERROR_EOF after it. With 100 bytes in total and the
    // position at 90, a request for 32 copies 10 and the next call reports the end. A position
    // beyond the end makes `left` negative and ends the same way.
    static int read(void* opaque, std::uint8_t* buf, int size) {
        auto* self = static_cast<Container*>(opaque);
        const auto total = static_cast<std::int64_t>(self->bytes_->size());
        const std::int64_t left = total - self->position_;
        if (left <= 0) return AVERROR_EOF;
        const int n = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buf, self->bytes_->data() + self->position_, static_cast<std::size_t>(n));
        self->position_ += n;
        return n;
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<Container*>(opaque);
        const auto total = static_cast<std::int64_t>(self->bytes_->size());
        // A question about the size, not a move: the position stays as it is.
        if (whence & AVSEEK_SIZE) return total;
        // The force flag is only a hint; it must be masked out or the comparisons below would
        // fail.
        whence &= ~AVSEEK_FORCE;
        std::int64_t base = whence == SEEK_CUR ? self->position_ : whence == SEEK_END ? total : 0;
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
        // For 1000 bytes, SEEK_END with offset -8 goes to 992.
        const std::int64_t to = base + offset;
        // Past the end is allowed, as for a file: a clip cut short names its
        // index at the end, and reads there simply find nothing.
        if (to < 0) return -1;
        self->position_ = to;
        return to;
    }

    // Shared ownership keeps the bytes alive for as long as libavformat may read them.
    MediaBytes bytes_;
    std::int64_t position_ = 0;
    AVIOContext* io_ = nullptr;
};

double seconds_of(const AVRational& r) { return r.den ? static_cast<double>(r.num) / r.den : 0.0; }

// The stream's first time stamp, so that a clip whose time stamps start late
// still plays from 0.
std::int64_t stream_origin(const AVStream* s) { return s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time; }

}  // namespace

// ---------------------------------------------------------------- probe_media

std::string probe_media(const MediaBytes& bytes, MediaInfo& info) {
    // Filled in as the checks pass: after a late failure the size and rate may be set while the
    // length is still 0, so go by the returned text.
    info = {};
    Container c;
    if (std::string e = c.open(bytes); !e.empty()) return e;
    const int vs = av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (vs < 0) return "no picture track";
    const AVStream* stream = c.format->streams[vs];
    const AVCodecParameters* par = stream->codecpar;
    if (!avcodec_find_decoder(par->codec_id))
        return std::string("no decoder for pictures in ") + avcodec_get_name(par->codec_id);
    if (par->width <= 0 || par->height <= 0 || par->width > kMaxPictureSide || par->height > kMaxPictureSide)
        return "picture size " + std::to_string(par->width) + " x " + std::to_string(par->height) + " is not usable";
    info.width = par->width;
    info.height = par->height;
    const AVRational rate = av_guess_frame_rate(c.format, const_cast<AVStream*>(stream), nullptr);
    // The fallback of 25 also keeps the division for `frame` below away from zero.
    info.frame_rate = rate.num > 0 && rate.den > 0 ? seconds_of(rate) : 25.0;

    const int as = av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A track whose codec has no decoder here counts as no sound.
    info.has_sound = as >= 0 && avcodec_find_decoder(c.format->streams[as]->codecpar->codec_id);

    // The length is where the last picture stops showing: headers may give
    // the longer sound track's end, or nothing at all for a stream.
    const double tb = seconds_of(stream->time_base);
    const std::int64_t origin = stream_origin(stream);
    const double frame = 1.0 / info.frame_rate;
    AVPacket* packet = av_packet_alloc();
    double end = 0;
    int pictures = 0;
    int r = 0;
    while ((r = av_read_frame(c.format, packet)) >= 0) {
        if (packet->stream_index == vs && packet->pts != AV_NOPTS_VALUE) {
            const double start = static_cast<double>(packet->pts - origin) * tb;
            const double length = packet->duration > 0 ? static_cast<double>(packet->duration) * tb : frame;
            // Packets arrive in decoding order, so the last one read need not be the last one
            // shown; hence the maximum. With a time base of 1/1000 and origin 500, a packet at
            // 2460 lasting 40 starts at 1.96 s and ends at 2.0 s.
            end = std::max(end, start + length);
            ++pictures;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // A read error after at least one picture is accepted, and the length then covers the part
    // that could be read.
    if (r != AVERROR_EOF && pictures == 0) return "unreadable pictures (" + av_error(r) + ")";
    if (pictures == 0 || !(end > 0)) return "no pictures";
    info.length = end;
    return {};
}

// ---------------------------------------------------------------- decode_sound_track

AudioClipPtr decode_sound_track(const MediaBytes& bytes, const std::string& name, std::string& error) {
    // `error` must be empty on entry: the steps below use it as their stop sign, so text left in
    // it would skip decoding and return nullptr.
    Container c;
    if (std::string e = c.open(bytes); !e.empty()) {
        error = e;
        return nullptr;
    }
    const int as = av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (as < 0) {
        error = "no sound track";
        return nullptr;
    }
    const AVStream* stream = c.format->streams[as];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        error = std::string("no decoder for sound in ") + avcodec_get_name(stream->codecpar->codec_id);
        return nullptr;
    }
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    SwrContext* swr = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<float> samples;
    // Counts floats, two per moment: 120 s * 48000 * 2 = 11,520,000.
    const std::size_t max_samples = static_cast<std::size_t>(kMaxSoundTrackSeconds * kSoundRate) * 2;
    // Each setup step runs only if the one before succeeded, so `r` ends up with the first failure
    // and all outcomes share the cleanup below.
    int r = avcodec_parameters_to_context(dec, stream->codecpar);
    if (r >= 0) r = avcodec_open2(dec, codec, nullptr);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (r >= 0) r = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, kSoundRate, &dec->ch_layout, dec->sample_fmt,
                                        dec->sample_rate, 0, nullptr);
    if (r >= 0) r = swr_init(swr);
    if (r < 0) error = "sound decoder: " + av_error(r);

    // Converts one decoded frame (nullptr drains the resampler) onto the end.
    auto append = [&](const AVFrame* in) {
        const int in_count = in ? in->nb_samples : 0;
        // An upper bound that includes samples the resampler still holds from earlier frames.
        const int room = swr_get_out_samples(swr, in_count);
        if (room <= 0) return true;
        const std::size_t at = samples.size();
        samples.resize(at + static_cast<std::size_t>(room) * 2);
        auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + at);
        const int got = swr_convert(swr, &out, room, in ? const_cast<const std::uint8_t**>(in->extended_data) : nullptr,
                                    in_count);
        // Cuts the guess back to what was written. With 2000 floats present and room for 1100, the
        // vector grows to 4200; if 1024 come out, it ends at 4048. A failed conversion adds
        // nothing.
        samples.resize(at + static_cast<std::size_t>(std::max(got, 0)) * 2);
        return samples.size() <= max_samples;
    };
    // Takes out all frames that are ready, so the decoder can accept the next packet. False means
    // the length limit was passed.
    auto drain_frames = [&] {
        while (avcodec_receive_frame(dec, frame) >= 0) {
            const bool fits = append(frame);
            av_frame_unref(frame);
            if (!fits) return false;
        }
        return true;
    };
    bool fits = true;
    while (error.empty() && fits && av_read_frame(c.format, packet) >= 0) {
        // A packet the decoder rejects is passed over and the track goes on.
        if (packet->stream_index == as && avcodec_send_packet(dec, packet) >= 0) fits = drain_frames();
        av_packet_unref(packet);
    }
    if (error.empty() && fits) {
        // The null packet makes the decoder give up the frames it held back. The resampler is
        // drained after that, since those frames still pass through it.
        avcodec_send_packet(dec, nullptr);
        fits = drain_frames() && append(nullptr);
    }
    if (error.empty() && !fits)
        error = "sound track longer than " + std::to_string(static_cast<int>(kMaxSoundTrackSeconds)) + " s";
    // These calls accept null, so they also fit a setup that stopped halfway.
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&dec);
    if (!error.empty()) return nullptr;
    if (samples.empty()) {
        error = "empty sound track";
        return nullptr;
    }
    return AudioClip::create(name, 2, kSoundRate, std::move(samples));
}

// ---------------------------------------------------------------- PictureDecoder

struct PictureDecoder::Input {
    Container container;
};

// Defined here because unique_ptr needs the complete Input type to destroy it.
PictureDecoder::PictureDecoder() = default;

// The body runs before the members are destroyed, so the codec is gone before input_ closes the
// container.
PictureDecoder::~PictureDecoder() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    sws_freeContext(scaler_);
    avcodec_free_context(&codec_);
}

// Must succeed before next or seek, which use the container and codec without checking them.
bool PictureDecoder::open(const MediaBytes& bytes, std::string& error) {
    input_ = std::make_unique<Input>();
    if (std::string e = input_->container.open(bytes); !e.empty()) {
        error = e;
        return false;
    }
    AVFormatContext* format = input_->container.format;
    stream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0) {
        error = "no picture track";
        return false;
    }
    // Lets the demuxer drop the other tracks early; next still checks the stream index.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != stream_) format->streams[i]->discard = AVDISCARD_ALL;
    AVStream* stream = format->streams[stream_];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        error = std::string("no decoder for pictures in ") + avcodec_get_name(stream->codecpar->codec_id);
        return false;
    }
    codec_ = avcodec_alloc_context3(codec);
    int r = avcodec_parameters_to_context(codec_, stream->codecpar);
    codec_->thread_count = 1;  // already off the main thread; one is enough for our clip sizes
    if (r >= 0) r = avcodec_open2(codec_, codec, nullptr);
    if (r < 0) {
        error = "picture decoder: " + av_error(r);
        return false;
    }
    time_base_ = seconds_of(stream->time_base);
    const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
    if (rate.num > 0 && rate.den > 0) frame_duration_ = 1.0 / seconds_of(rate);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    return true;
}

// Asks the decoder for a picture first and feeds it one packet whenever it answers EAGAIN. One
// packet may yield no picture or several, so the two steps cannot be paired. False with `error`
// untouched means the end of the clip.
bool PictureDecoder::next(DecodedPicture& out, std::string& error, double skip_before) {
    AVFormatContext* format = input_->container.format;
    const std::int64_t origin = stream_origin(format->streams[stream_]);
    for (;;) {
        int r = avcodec_receive_frame(codec_, frame_);
        if (r == AVERROR_EOF) return false;
        if (r >= 0) {
            const std::int64_t ts = frame_->best_effort_timestamp != AV_NOPTS_VALUE ? frame_->best_effort_timestamp
                                                                                     : frame_->pts;
            const double time = ts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(ts - origin) * time_base_;
            // With pictures of 0.04 s and skip_before 1.0, the one at 0.96 ends at 1.0 and is
            // dropped, while the one at 1.0 is returned. The small margin absorbs rounding in that
            // sum.
            if (time + frame_duration_ <= skip_before + 1e-9) {
                av_frame_unref(frame_);
                continue;
            }
            const int w = frame_->width, h = frame_->height;
            // Reuses the scaler while size and pixel format stay the same and builds a new one
            // when they change.
            scaler_ = sws_getCachedContext(scaler_, w, h, static_cast<AVPixelFormat>(frame_->format), w, h,
                                           AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!scaler_) {
                av_frame_unref(frame_);
                error = "cannot convert pictures of this format";
                return false;
            }
            // A recycled buffer that is large enough is reused without allocating.
            out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
            std::uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
            int dst_stride[4] = {w * 4, 0, 0, 0};
            sws_scale(scaler_, frame_->data, frame_->linesize, 0, h, dst, dst_stride);
            out.width = w;
            out.height = h;
            out.time = time;
            av_frame_unref(frame_);
            return true;
        }
        if (r != AVERROR(EAGAIN)) {
            error = "picture decoding: " + av_error(r);
            return false;
        }
        if (draining_) return false;
        // The decoder wants more data: the next packet of the picture track.
        for (;;) {
            r = av_read_frame(format, packet_);
            // Any read failure counts as the end of the file, so a clip cut short plays as far as
            // it goes. The null packet then releases the pictures the decoder still holds.
            if (r < 0) {
                draining_ = true;
                avcodec_send_packet(codec_, nullptr);
                break;
            }
            if (packet_->stream_index != stream_) {
                av_packet_unref(packet_);
                continue;
            }
            r = avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
            // A damaged packet is skipped as players do; the next key picture heals it.
            if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_INVALIDDATA) {
                error = "picture decoding: " + av_error(r);
                return false;
            }
            break;
        }
    }
}

// Lands on a key picture that may lie before the target; the caller passes the target to next as
// skip_before to drop the ones between.
bool PictureDecoder::seek(double seconds, std::string& error) {
    AVFormatContext* format = input_->container.format;
    const AVStream* stream = format->streams[stream_];
    // With a time base of 1/1000 and origin 500, 2.5 s becomes 3000.
    const auto ts = stream_origin(stream) + static_cast<std::int64_t>(std::max(0.0, seconds) / time_base_);
    int r = av_seek_frame(format, stream_, ts, AVSEEK_FLAG_BACKWARD);
    // When that fails, falls back to the start of the clip and accepts any picture there, key or
    // not.
    if (r < 0) r = av_seek_frame(format, stream_, stream_origin(stream), AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    if (r < 0) {
        error = "seeking: " + av_error(r);
        return false;
    }
    // Without the flush the decoder would go on from pictures of the old position, and after the
    // end of the clip it would take no more packets.
    avcodec_flush_buffers(codec_);
    draining_ = false;
    return true;
}

// ---------------------------------------------------------------- DecodeThread

DecodeThread::DecodeThread(MediaBytes bytes, std::string name, bool with_sound)
    : bytes_(std::move(bytes)), name_(std::move(name)), with_sound_(with_sound) {
    // Started in the body, when all members that run uses have been built.
    thread_ = std::thread([this] { run(); });
}

DecodeThread::~DecodeThread() {
    {
        // Set under the mutex so that the worker cannot miss it between testing its wait condition
        // and falling asleep.
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    // The worker looks at quit_ between pictures, so this can last as long as the picture being
    // decoded or, early on, the whole sound track.
    thread_.join();
}

// Only records the request; the worker does the seeking. Of several calls made before it wakes,
// the last one counts.
void DecodeThread::seek(double seconds, std::uint32_t lap) {
    {
        std::lock_guard lock(mutex_);
        for (Queued& q : queue_) spare_.push_back(std::move(q.picture.rgba));
        queue_.clear();
        ++generation_;
        seek_seconds_ = seconds;
        seek_lap_ = lap;
        seek_pending_ = true;
    }
    changed_.notify_all();
}

bool DecodeThread::is_due(const Queued& q, std::uint32_t lap, double seconds) const {
    // At lap 1, 0.0 s, a picture of lap 0 at 1.96 is due, but one of lap 1 at 0.04 is not.
    return q.lap < lap || (q.lap == lap && q.picture.time <= seconds + 1e-6);
}

// The caller must hold mutex_. With 0.04, 0.08 and 0.12 queued and the clock at 0.09, two pictures
// leave the queue, 0.08 ends up in `shown` and 0.12 stays.
bool DecodeThread::take_locked(std::uint32_t lap, double seconds, DecodedPicture& shown) {
    bool taken = false;
    while (!queue_.empty() && is_due(queue_.front(), lap, seconds)) {
        DecodedPicture& p = queue_.front().picture;
        // Swapping hands the previously shown pixels to p, and from there to spare_ for the worker
        // to fill again.
        std::swap(shown.rgba, p.rgba);
        shown.width = p.width;
        shown.height = p.height;
        shown.time = p.time;
        spare_.push_back(std::move(p.rgba));
        queue_.pop_front();
        taken = true;
    }
    return taken;
}

bool DecodeThread::take(std::uint32_t lap, double seconds, DecodedPicture& shown) {
    bool taken;
    {
        std::lock_guard lock(mutex_);
        taken = take_locked(lap, seconds, shown);
    }
    if (taken) changed_.notify_all();  // room in the queue
    return taken;
}

bool DecodeThread::take_synced(std::uint32_t lap, double seconds, DecodedPicture& shown,
                               std::chrono::milliseconds timeout) {
    // One fixed deadline, so that repeated wake-ups do not extend the timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    bool taken = false;
    for (;;) {
        const bool took = take_locked(lap, seconds, shown);
        taken = taken || took;
        // Needed before waiting: the worker may be asleep on a full queue and must learn that
        // there is room, or the picture due would not arrive.
        if (took) changed_.notify_all();
        // A queued picture beyond the moment means the one due is out.
        if (!queue_.empty() || finished_) break;
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    return taken;
}

AudioClipPtr DecodeThread::sound() const {
    std::lock_guard lock(mutex_);
    return sound_;
}

std::string DecodeThread::take_error() {
    std::lock_guard lock(mutex_);
    return std::exchange(error_, {});
}

// The locals lap, generation and skip_before describe what the worker is decoding now, the seek
// members what was last asked for. Decoding happens without the mutex, which is held just to
// exchange results and requests.
void DecodeThread::run() {
    // Ends the thread's work. finished_ releases a caller waiting in take_synced; an empty text
    // ends it without an error to report.
    auto fail = [this](const std::string& error) {
        std::lock_guard lock(mutex_);
        error_ = error;
        finished_ = true;
        changed_.notify_all();
    };
    PictureDecoder decoder;
    std::string error;
    if (!decoder.open(bytes_, error)) return fail(error);
    if (with_sound_) {
        AudioClipPtr clip = decode_sound_track(bytes_, name_, error);
        std::lock_guard lock(mutex_);
        sound_ = std::move(clip);
        // A clip without sound plays silent: not worth an error line.
        if (!sound_ && error != "no sound track") error_ = error;
        // Below, a false from next with text in `error` means failure and without it the end of
        // the clip, so nothing may be left over from the sound.
        error.clear();
    }
    std::uint32_t lap = 0;
    std::uint32_t generation = 0;
    double skip_before = -1.0;
    int pictures_this_lap = 0;
    for (;;) {
        DecodedPicture picture;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return quit_ || seek_pending_ || queue_.size() < kQueueDepth; });
            if (quit_) return;
            if (seek_pending_) {
                seek_pending_ = false;
                // Adopts the number of the request being served, so pictures decoded from here on
                // count as current.
                generation = generation_;
                lap = seek_lap_;
                skip_before = seek_seconds_;
                const double to = seek_seconds_;
                // Seeking can take a while, and take or seek on the main thread must not wait for
                // it.
                lock.unlock();
                if (!decoder.seek(to, error)) return fail(error);
                // A seek beyond the last picture thus moves on to the next lap instead of ending
                // the thread.
                pictures_this_lap = 1;  // a seek is not an empty lap
                continue;
            }
            if (!spare_.empty()) {
                picture.rgba = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        if (!decoder.next(picture, error, skip_before)) {
            if (!error.empty()) return fail(error);
            // The end of the clip: on with the next lap. A lap without a
            // single picture would spin, so it ends the thread instead.
            if (pictures_this_lap == 0) return fail({});
            pictures_this_lap = 0;
            ++lap;
            // Otherwise the new lap would also lose its pictures before the old seek target.
            skip_before = -1.0;
            if (!decoder.seek(0.0, error)) return fail(error);
            continue;
        }
        ++pictures_this_lap;
        std::lock_guard lock(mutex_);
        // The numbers differ when seek was called during decoding. The picture belongs to the old
        // position, and the next turn of the loop finds the pending request.
        if (generation != generation_) {
            spare_.push_back(std::move(picture.rgba));  // a seek came while it decoded
            continue;
        }
        queue_.push_back({std::move(picture), lap, generation});
        changed_.notify_all();
    }
}

}  // namespace afus::video_detail
