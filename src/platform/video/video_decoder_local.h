// The video module's machinery: FFmpeg behind plain types. Only the module's
// own files, its tests and its benchmark include this header.
//
// Files are read whole into memory first (read_data_file: a regular file of
// bounded size), and libavformat reads from that copy, so the decoder thread
// never touches the file system and a FIFO or a device cannot hang it.
//
// Index: MediaBytes/MediaInfo, probe_media, decode_sound_track,
//        PictureDecoder, DecodeThread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace afus::video_detail {

using MediaBytes = std::shared_ptr<const std::string>;

// Larger files are refused: the game's clips are a few seconds long.
inline constexpr std::size_t kMaxVideoFileBytes = 256u << 20;
// Longer sound tracks are not played (a whole track is held as one clip).
inline constexpr double kMaxSoundTrackSeconds = 120.0;

// ---------------------------------------------------------------- MediaInfo
struct MediaInfo {
    double length = 0;      // seconds: the end of the last picture
    double frame_rate = 0;  // pictures per second
    int width = 0;          // pixels
    int height = 0;
    bool has_sound = false; // a sound track this build can decode
};

// Reads the headers and walks the picture track's packets without decoding
// them, so a headless run learns the length cheaply. Returns "" or why the
// bytes are no playable video ("no picture track", "not a video file (...)").
std::string probe_media(const MediaBytes& bytes, MediaInfo& info);

// The whole sound track as one 48 kHz stereo clip; nullptr with the reason in
// `error` when there is none or it cannot be decoded.
AudioClipPtr decode_sound_track(const MediaBytes& bytes, const std::string& name, std::string& error);

// ---------------------------------------------------------------- PictureDecoder
struct DecodedPicture {
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows from the top, opaque
    int width = 0;
    int height = 0;
    double time = 0;  // seconds from the start of the clip
};

// Decodes the picture track in order, one picture at a time (one thread).
class PictureDecoder {
public:
    PictureDecoder();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    bool open(const MediaBytes& bytes, std::string& error);
    // The next picture whose display ends after `skip_before` seconds (the
    // ones before are decoded but not converted). False at the end of the
    // clip, or on a decoding error with `error` set.
    bool next(DecodedPicture& out, std::string& error, double skip_before = -1.0);
    // Goes back to the key picture at or before `seconds`.
    bool seek(double seconds, std::string& error);
    double frame_duration() const { return frame_duration_; }

private:
    struct Input;
    std::unique_ptr<Input> input_;
    AVCodecContext* codec_ = nullptr;
    SwsContext* scaler_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int stream_ = -1;
    double time_base_ = 0;
    double frame_duration_ = 1.0 / 25;
    bool draining_ = false;  // the last packet was read; the decoder is being flushed
};

// ---------------------------------------------------------------- DecodeThread
// Decodes pictures ahead of the clock on its own thread into a small queue,
// and the whole sound track first. Laps count the times the clip has been
// played through: past the end it goes on with the next lap from the start,
// so a loop or a replay finds its first pictures ready.
//
// Every method but the destructor's join is quick: the main thread never
// waits for decoding except in take_synced().
class DecodeThread {
public:
    static constexpr std::size_t kQueueDepth = 3;

    DecodeThread(MediaBytes bytes, std::string name, bool with_sound);
    ~DecodeThread();  // stops the thread and waits for it
    DecodeThread(const DecodeThread&) = delete;
    DecodeThread& operator=(const DecodeThread&) = delete;

    // Drops what is queued; the next pictures start at `seconds` of `lap`.
    void seek(double seconds, std::uint32_t lap);
    // Moves the newest queued picture at or before (lap, seconds) into `shown`
    // (its old pixels are recycled) and drops the older ones. False when none
    // is due yet.
    bool take(std::uint32_t lap, double seconds, DecodedPicture& shown);
    // The same, but first waits (at most `timeout`) until the picture due at
    // that moment has been decoded. For tests and screenshots.
    bool take_synced(std::uint32_t lap, double seconds, DecodedPicture& shown, std::chrono::milliseconds timeout);
    // The sound track once decoded (nullptr before, and when there is none).
    AudioClipPtr sound() const;
    // An error met on the thread, handed out once ("" when none).
    std::string take_error();

private:
    struct Queued {
        DecodedPicture picture;
        std::uint32_t lap = 0;
        std::uint32_t generation = 0;
    };
    void run();
    bool take_locked(std::uint32_t lap, double seconds, DecodedPicture& shown);
    bool is_due(const Queued& q, std::uint32_t lap, double seconds) const;

    MediaBytes bytes_;
    std::string name_;
    bool with_sound_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;  // queue, commands or state changed
    std::deque<Queued> queue_;
    std::vector<std::vector<std::uint8_t>> spare_;  // recycled pixel buffers
    AudioClipPtr sound_;
    std::string error_;
    std::uint32_t generation_ = 0;  // bumped by each seek
    double seek_seconds_ = 0;
    std::uint32_t seek_lap_ = 0;
    bool seek_pending_ = false;
    bool finished_ = false;  // the thread stopped (error or a clip without pictures)
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace afus::video_detail
