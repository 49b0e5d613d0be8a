// VideoPlayer: plays a clip's pictures and sound and tells when it ends.
//
//   settings   clip, play_on_start, loop (also "isLooping"), playback_speed,
//              target_texture, audio_output, loop_point_reached (scene fields)
//   phases     on_enable plays when play_on_start is set; update advances the
//              clock, fires the event, shows the picture that is due and
//              keeps the sound with it; on_disable and on_destroy stop
//   entry      play, pause, stop (also named methods for scene bindings),
//              set_time
//   queries    is_playing, is_paused, time, length, picture, sound_time
//
// The clock runs on real (unscaled) frame time times playback_speed. Video
// scenes hand over to the next scene when their clip ends, and a scene may be
// entered with the game paused (time scale 0); the interface keeps working
// then, and so does the video, as the sound does. Time starts in the frame
// after play: a clip of length L at frame time dt ends L / (dt x speed)
// frames after the frame that started it, with pictures or without.
//
// loop_point_reached fires once each time playback reaches the end (at most
// once a frame), with this player as its value; without loop the player then
// stops at the end, and play starts it again from the beginning. A clip that
// is missing, empty or broken logs one error naming it, and the event fires
// in the first update after play, so a video scene never traps the player.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/video/video_picture.h"

namespace afus {

namespace video_detail {
class DecodeThread;
struct MediaInfo;
}  // namespace video_detail

enum class VideoAudioOutput {
    None,    // silent
    Direct,  // the sound track into the mixer, tied to the picture clock
};

// ---------------------------------------------------------------- VideoPlayer
class VideoPlayer : public Component {
    AFUS_COMPONENT(VideoPlayer, Component)
    static void describe(Describe<VideoPlayer>& d);

    VideoPlayer();
    ~VideoPlayer() override;

    // ---- settings
    AssetRef clip;                // "video/intro.webm" under content/; read at play
    bool play_on_start = true;    // play whenever the component becomes enabled and active
    bool loop = false;            // at the end, go on from the start
    float playback_speed = 1.0f;  // clip seconds per real second, 0..16 (0 holds still)
    std::string target_texture;   // a render texture's name; empty: full screen on the main camera
    VideoAudioOutput audio_output = VideoAudioOutput::Direct;
    Event loop_point_reached;     // bindings and listeners; value: this player

    // ---- phases
    void on_enable() override;
    void update() override;
    void on_disable() override;
    void on_destroy() override;

    // ---- entry points
    // Starts from the beginning, resumes after pause, or starts again after
    // the end. A disabled player or one on an inactive object logs one
    // warning and does nothing.
    void play();
    void pause();  // keeps the time; play resumes from it
    void stop();   // back to the beginning; the picture stays until the next one
    // Clip time in seconds, clamped to 0..length; the picture and the sound follow.
    void set_time(double seconds);
    bool is_looping() const { return loop; }
    void set_looping(bool on) { loop = on; }

    // ---- queries
    bool is_playing() const { return state_ == State::Playing; }
    bool is_paused() const { return state_ == State::Paused; }
    double time() const { return time_; }      // clip seconds
    double length() const;                     // seconds; 0 until a clip has opened
    // The picture due at time(); empty while decoding is off.
    const VideoPicture& picture() const { return picture_; }
    // Waits (at most timeout_seconds) until the picture due at time() is
    // decoded and shows it; false if none came. For tests and screenshots.
    bool sync_picture(double timeout_seconds = 2.0);
    // Where the sound track is in clip seconds; negative while none plays.
    double sound_time() const;

private:
    enum class State { Stopped, Playing, Paused, Ended };

    bool open_clip();
    void close_clip();
    void show_due_picture();
    void steer_sound();
    void stop_sound();
    void fire_loop_point();
    float speed() const;

    State state_ = State::Stopped;
    double time_ = 0;
    std::uint32_t lap_ = 0;                   // plays through the clip; the decoder tags pictures with it
    std::uint64_t started_frame_ = ~0ull;     // no time passes in the frame of play
    bool end_pending_ = false;                // a clip that failed to open: fire at the next update
    std::string opened_path_;                 // the clip now open ("" when none)
    std::optional<std::string> failed_path_;  // the last clip that failed, logged once
    std::unique_ptr<video_detail::MediaInfo> info_;
    std::shared_ptr<const std::string> bytes_;
    std::unique_ptr<video_detail::DecodeThread> decoder_;
    VideoPicture picture_;
    AudioClipPtr sound_;
    VoiceId voice_;
};

}  // namespace afus
