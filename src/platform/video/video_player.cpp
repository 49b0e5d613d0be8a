/*
 * Runs a clip's pictures, sound and end event from one clock, time_, counted in clip seconds.
 * play() opens the clip and sets the state; from then on update() moves the clock, wraps or ends
 * it, takes the picture that is due from the decode thread and pulls the sound after the clock, so
 * neither the decoder nor the audio device sets the pace. lap_ and time_ together name the wanted
 * picture, which tells passes through the clip apart. Without a decoder the clock and the end
 * event still work from the length in info_.
 */
#include "platform/video/video_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/video/video.h"
#include "platform/video/video_decoder_local.h"

namespace afus {

AFUS_DEFINE_COMPONENT(VideoPlayer)

namespace {
// Float frame times do not add up exactly (50 x 0.02f is 0.99999998): an end
// this close counts as reached, far below one frame.
constexpr double kEndTolerance = 1e-4;
// The sound is moved back to the picture clock when it strays further than
// this; a device takes its samples in blocks of about 21 ms.
constexpr double kMaxSoundDrift = 0.08;
constexpr float kMaxPlaybackSpeed = 16.0f;
}  // namespace

void VideoPlayer::describe(Describe<VideoPlayer>& d) {
    d.field("clip", &VideoPlayer::clip)
        .field("playOnStart", &VideoPlayer::play_on_start)
        .field("loop", &VideoPlayer::loop)
        .property("isLooping", &VideoPlayer::is_looping, &VideoPlayer::set_looping)
        .field("playbackSpeed", &VideoPlayer::playback_speed)
        .field("targetTexture", &VideoPlayer::target_texture)
        .enumeration("audioOutput", &VideoPlayer::audio_output, {"None", "Direct"})
        .field("loopPointReached", &VideoPlayer::loop_point_reached)
        .method("Play", &VideoPlayer::play)
        .method("Pause", &VideoPlayer::pause)
        .method("Stop", &VideoPlayer::stop);
}

VideoPlayer::VideoPlayer() = default;
// The world may be gone by now: the mixer is left alone (on_destroy stopped the sound).
VideoPlayer::~VideoPlayer() = default;

// ---------------------------------------------------------------- phases

void VideoPlayer::on_enable() {
    if (play_on_start) play();
}

void VideoPlayer::on_disable() {
    stop();
    close_clip();
}

void VideoPlayer::on_destroy() { close_clip(); }

void VideoPlayer::update() {
    if (end_pending_) {
        // A clip that could not open: its end is now, once every start of the
        // scene has run, so listeners subscribed on start hear it.
        end_pending_ = false;
        // The flag is already down here, so a listener that calls play() on another broken clip
        // can raise it again for the next update.
        fire_loop_point();
        return;
    }
    const Time& t = world().time();
    // In the frame of play() started_frame_ equals frame_count and the clock holds. Later a frame
    // of 0.02 s at speed 2 adds 0.04 clip seconds.
    if (state_ == State::Playing && started_frame_ != t.frame_count) time_ += t.unscaled_delta_time * speed();
    bool reached_end = false;
    if (state_ == State::Playing && time_ >= length() - kEndTolerance) {
        reached_end = true;
        if (loop) {
            // The overshoot carries into the next lap: at length 10, a time_ of 10.03 becomes
            // 0.03. A frame longer than the clip still counts as one lap and one event.
            time_ = std::fmod(time_, length());
            // An end reached within the tolerance survives fmod: 9.99995 of 10 stays 9.99995 and
            // would count as the end again in the next frame, so it goes to 0.
            if (time_ >= length() - kEndTolerance) time_ = 0;
            ++lap_;
        } else {
            time_ = length();
            state_ = State::Ended;
        }
    }
    if (decoder_) {
        if (std::string e = decoder_->take_error(); !e.empty())
            log_error("VideoPlayer on \"" + object().path() + "\": " + opened_path_ + ": " + e);
        show_due_picture();
    }
    // Comes after the clock and the state have moved, so the sound is compared with this frame's
    // time and stops in the same frame as the clip.
    steer_sound();
    // Last: a listener may stop, replay or destroy this player.
    if (reached_end) fire_loop_point();
}

// ---------------------------------------------------------------- entry points

void VideoPlayer::play() {
    if (!is_active_and_enabled()) {
        log_warning("VideoPlayer on \"" + object().path() + "\": cannot play while the player is disabled or its object inactive");
        return;
    }
    const std::string_view wanted = std::string_view(clip.path).starts_with("asset:")
                                        ? std::string_view(clip.path).substr(6)
                                        : std::string_view(clip.path);
    // With another clip set, a playing player would return below and a paused one would resume the
    // old clip. As Stopped it goes through open_clip() instead.
    if (state_ != State::Stopped && (wanted != opened_path_ || !info_)) state_ = State::Stopped;  // the clip changed
    switch (state_) {
    case State::Playing:
        return;
    case State::Paused:
        break;
    case State::Ended:
        time_ = 0;
        ++lap_;  // the decoder went on into the next lap at the end
        break;
    case State::Stopped:
        // On failure state_ stays Stopped, so a later play() tries the file again.
        if (!open_clip()) {
            end_pending_ = true;
            return;
        }
        time_ = 0;
        break;
    }
    state_ = State::Playing;
    started_frame_ = world().time().frame_count;
    steer_sound();
}

void VideoPlayer::pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    steer_sound();
}

void VideoPlayer::stop() {
    state_ = State::Stopped;
    time_ = 0;
    // The seek gets a new lap number, so pictures tagged before it can be told from those after
    // it.
    if (decoder_) decoder_->seek(0.0, ++lap_);
    stop_sound();
}

void VideoPlayer::set_time(double seconds) {
    // std::clamp lets NaN through, and a NaN clock would never compare as having reached the end.
    if (!info_ || !std::isfinite(seconds)) return;
    time_ = std::clamp(seconds, 0.0, length());
    // Moving away from the end makes the player Paused, so play() goes on from the new time; as
    // Ended it would start again at 0.
    if (state_ == State::Ended && time_ < length() - kEndTolerance) state_ = State::Paused;
    if (decoder_) decoder_->seek(time_, lap_);
    if (AudioSystem* audio = world().find_system<AudioSystem>()) audio->mixer().set_position_seconds(voice_, time_);
}

// ---------------------------------------------------------------- queries

double VideoPlayer::length() const { return info_ ? info_->length : 0.0; }

bool VideoPlayer::sync_picture(double timeout_seconds) {
    if (!decoder_) return false;
    video_detail::DecodedPicture shown;
    shown.rgba = std::move(picture_.rgba);
    const auto timeout = std::chrono::milliseconds(static_cast<long long>(std::max(0.0, timeout_seconds) * 1000));
    const bool got = decoder_->take_synced(lap_, time_, shown, timeout);
    picture_.rgba = std::move(shown.rgba);
    if (got) {
        picture_.width = shown.width;
        picture_.height = shown.height;
        ++picture_.serial;
    }
    // An earlier picture still on show also counts as success when nothing new came in time.
    return got || !picture_.empty();
}

double VideoPlayer::sound_time() const {
    const AudioSystem* audio = world().find_system<AudioSystem>();
    if (!audio) return -1.0;
    AudioMixer& mixer = const_cast<AudioSystem*>(audio)->mixer();
    if (!mixer.is_playing(voice_) && !mixer.is_paused(voice_)) return -1.0;
    return mixer.position_seconds(voice_);
}

// ---------------------------------------------------------------- helpers

float VideoPlayer::speed() const {
    if (!std::isfinite(playback_speed)) return 1.0f;
    // Negative speeds become 0, so a frame never moves the clock backwards.
    return std::clamp(playback_speed, 0.0f, kMaxPlaybackSpeed);
}

bool VideoPlayer::open_clip() {
    close_clip();
    std::string path(std::string_view(clip.path).starts_with("asset:") ? clip.path.substr(6) : clip.path);
    std::string error;
    auto info = std::make_unique<video_detail::MediaInfo>();
    std::shared_ptr<const std::string> bytes;
    if (path.empty()) {
        error = "no clip set";
    } else if (auto full = resolve_asset_path(path); !full) {
        error = "no such file under the content folder";
    } else {
        FileText file = read_data_file(*full, video_detail::kMaxVideoFileBytes);
        if (!file.text) error = file.error;
        else bytes = std::make_shared<const std::string>(std::move(*file.text));
        if (bytes) error = video_detail::probe_media(bytes, *info);
    }
    if (!error.empty()) {
        // Once per clip: a scene that replays a broken clip does not fill the log.
        if (failed_path_ != path) {
            log_error("VideoPlayer on \"" + object().path() + "\": " + (path.empty() ? "(no clip)" : path) + ": " +
                      error + "; the end-of-video event fires now");
            failed_path_ = path;
        }
        return false;
    }
    // After a success the same path is logged again should it fail later.
    failed_path_.reset();
    opened_path_ = path;
    info_ = std::move(info);
    bytes_ = std::move(bytes);
    lap_ = 0;
    if (video_decoding())
        decoder_ = std::make_unique<video_detail::DecodeThread>(
            bytes_, opened_path_, audio_output == VideoAudioOutput::Direct && info_->has_sound);
    return true;
}

// The last picture stays on show, since picture_ is left alone.
void VideoPlayer::close_clip() {
    stop_sound();
    decoder_.reset();
    sound_.reset();
    bytes_.reset();
    info_.reset();
    opened_path_.clear();
}

void VideoPlayer::show_due_picture() {
    video_detail::DecodedPicture shown;
    shown.rgba = std::move(picture_.rgba);  // its pixels are recycled by the decoder
    const bool got = decoder_->take(lap_, time_, shown);
    // Handed back even when nothing was due; otherwise the picture on show would lose its pixels
    // under an unchanged serial.
    picture_.rgba = std::move(shown.rgba);
    if (!got) return;
    picture_.width = shown.width;
    picture_.height = shown.height;
    ++picture_.serial;
}

void VideoPlayer::steer_sound() {
    if (!decoder_ || audio_output != VideoAudioOutput::Direct) return stop_sound();
    // Asked again on each call until the decoder has a sound to give.
    if (!sound_) sound_ = decoder_->sound();
    if (!sound_) return;
    AudioMixer& mixer = audio_system(world()).mixer();
    if (state_ == State::Paused) return mixer.pause(voice_);
    if (state_ != State::Playing) return stop_sound();
    const float pitch = speed();
    if (!mixer.is_playing(voice_) && !mixer.is_paused(voice_)) {
        voice_ = {};
        // The sound track may end before the pictures do; then it stays silent.
        if (pitch > 0 && time_ < sound_->length_seconds() - 0.01) {
            VoiceSettings settings;
            settings.pitch = pitch;
            voice_ = mixer.play(sound_, settings, time_);
        }
        return;
    }
    mixer.resume(voice_);
    if (auto settings = mixer.settings(voice_); settings && settings->pitch != pitch) {
        settings->pitch = pitch;
        mixer.set_settings(voice_, *settings);
    }
    // With the clock at 3.00 a sound at 3.05 is left alone and one at 3.10 is moved. A loop is
    // caught here too: sound at 9.98, clock at 0.02.
    if (std::abs(mixer.position_seconds(voice_) - time_) > kMaxSoundDrift) mixer.set_position_seconds(voice_, time_);
}

void VideoPlayer::stop_sound() {
    // on_disable() gets here twice, through stop() and close_clip(); the second call ends on this
    // line.
    if (voice_.is_null()) return;
    if (AudioSystem* audio = world().find_system<AudioSystem>()) audio->mixer().stop(voice_);
    voice_ = {};
}

void VideoPlayer::fire_loop_point() { loop_point_reached.invoke(Value::component(handle())); }

}  // namespace afus
