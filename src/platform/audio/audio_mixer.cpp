#include "platform/audio/audio_mixer.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace afus {

namespace {

// Output frames mixed per lock: about 5 ms, so the game thread never waits
// long for the device thread.
constexpr int kSliceFrames = 256;
// Below this |pitch| a voice holds still: resampling that slowly would only
// hold one sample value, a DC offset rather than a sound.
constexpr float kStillPitch = 1e-4f;
// Soft knee: samples up to this level pass untouched; above it they bend
// smoothly towards 1 instead of wrapping or clipping hard.
constexpr float kKnee = 0.8f;
// Clip frames within this of the end count as the end: a frame time such as
// 1/144 s summed up lands a hair short of a clip's exact length, and that
// must not keep the voice alive for one more frame.
constexpr double kEndSlack = 1e-6;

float soft_clip(float x) {
    if (std::isnan(x)) return 0.0f;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    return std::copysign(kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee)), x);
}

float finite_or(float v, float fallback, const char* what) {
    if (std::isfinite(v)) return v;
    log_warning(std::string("audio: voice ") + what + " is not a number; using " + std::to_string(fallback));
    return fallback;
}

VoiceSettings sanitized(VoiceSettings s) {
    s.volume = std::max(0.0f, finite_or(s.volume, 0.0f, "volume"));
    s.pitch = std::clamp(finite_or(s.pitch, 1.0f, "pitch"), -kMaxPitch, kMaxPitch);
    s.pan = std::clamp(finite_or(s.pan, 0.0f, "pan"), -1.0f, 1.0f);
    s.spatial_blend = clamp01(finite_or(s.spatial_blend, 0.0f, "spatial blend"));
    s.min_distance = std::max(0.0f, finite_or(s.min_distance, 1.0f, "min distance"));
    s.max_distance = std::max(s.min_distance, finite_or(s.max_distance, 50.0f, "max distance"));
    return s;
}

// Sample value at an integer frame; past the end a loop reads from its start
// and anything else reads silence, so the last frame fades rather than clicks.
float fetch(const AudioClip& clip, std::size_t frame, int channel, bool loop) {
    const std::size_t n = clip.frames();
    if (frame < n) return clip.sample(frame, channel);
    if (loop) return clip.sample(frame % n, channel);
    return 0.0f;
}

}  // namespace

float distance_gain(float distance, float min_distance, float max_distance) {
    if (!(distance > min_distance)) return 1.0f;  // also catches NaN
    if (!(max_distance > min_distance)) return 0.0f;
    return clamp01((max_distance - distance) / (max_distance - min_distance));
}

AudioMixer::AudioMixer() = default;

// ---------------------------------------------------------------- voice slots

AudioMixer::Voice* AudioMixer::resolve(VoiceId id) {
    if (id.index == 0 || id.index > voices_.size()) return nullptr;
    Voice& v = voices_[id.index - 1];
    return v.generation == id.generation && v.state != State::Free ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::resolve(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->resolve(id);
}

int AudioMixer::free_slot() {
    int best = -1;
    for (int i = 0; i < kMaxVoices; ++i) {
        if (voices_[i].state == State::Free || voices_[i].state == State::Ended) return i;
    }
    // Every voice is busy: cut the oldest sound that will end anyway.
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& v = voices_[i];
        if (v.settings.loop) continue;
        if (best < 0 || v.started < voices_[best].started) best = i;
    }
    return best;
}

void AudioMixer::end_voice(Voice& v) {
    v.state = State::Ended;
    v.position = 0.0;
}

// ---------------------------------------------------------------- starting

VoiceId AudioMixer::play(AudioClipPtr clip, const VoiceSettings& settings, double start_seconds) {
    if (!clip) {
        log_warning("audio: play called without a clip; nothing plays");
        return {};
    }
    AudioClipPtr dropped;  // released after the lock, so freeing never blocks the device thread
    std::lock_guard lock(mutex_);
    const int slot = free_slot();
    if (slot < 0) {
        if (!shortage_reported_) {
            log_warning("audio: all " + std::to_string(kMaxVoices) + " voices are looping; \"" + clip->name() +
                        "\" does not play");
            shortage_reported_ = true;
        }
        return {};
    }
    shortage_reported_ = false;
    Voice& v = voices_[slot];
    dropped = std::move(v.clip);
    if (v.state != State::Free) v.generation = v.generation + 1 == 0 ? 1 : v.generation + 1;

    v.settings = sanitized(settings);
    const double frames = static_cast<double>(clip->frames());
    double start = std::isfinite(start_seconds) ? start_seconds * clip->sample_rate() : 0.0;
    if (v.settings.loop) {
        start = std::fmod(start, frames);
        if (start < 0) start += frames;
    } else {
        start = std::clamp(start, 0.0, frames);
    }
    if (v.settings.pitch < 0.0f && start == 0.0) start = frames;
    v.position = start;
    v.clip = std::move(clip);
    v.state = State::Playing;
    v.started = ++play_counter_;
    v.gains_valid = false;
    return VoiceId{static_cast<std::uint32_t>(slot + 1), v.generation};
}

VoiceId AudioMixer::play_one_shot(AudioClipPtr clip, float volume) {
    VoiceSettings s;
    s.volume = volume;
    return play(std::move(clip), s);
}

VoiceId AudioMixer::play_at_point(AudioClipPtr clip, Vec3 position, float volume) {
    VoiceSettings s;
    s.volume = volume;
    s.spatial_blend = 1.0f;
    s.position = position;
    return play(std::move(clip), s);
}

// ---------------------------------------------------------------- steering

void AudioMixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = resolve(id);
    if (!v || v->state == State::Ended) return;
    // A paused voice is already silent; a playing one fades over one slice.
    v->state = v->state == State::Playing ? State::Stopping : State::Ended;
    if (v->state == State::Ended) v->position = 0.0;
}

void AudioMixer::pause(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = resolve(id);
    if (v && v->state == State::Playing) {
        v->state = State::Paused;
        v->gains_valid = false;
    }
}

void AudioMixer::resume(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = resolve(id);
    if (v && v->state == State::Paused) v->state = State::Playing;
}

void AudioMixer::set_settings(VoiceId id, const VoiceSettings& settings) {
    VoiceSettings clean = sanitized(settings);
    std::lock_guard lock(mutex_);
    if (Voice* v = resolve(id)) v->settings = clean;
}

void AudioMixer::set_position_seconds(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = resolve(id);
    if (!v || v->state == State::Ended || v->state == State::Stopping) return;
    const double frames = static_cast<double>(v->clip->frames());
    double p = std::isfinite(seconds) ? seconds * v->clip->sample_rate() : 0.0;
    if (v->settings.loop) {
        p = std::fmod(p, frames);
        if (p < 0) p += frames;
    } else {
        p = std::clamp(p, 0.0, frames);
    }
    v->position = p;
}

void AudioMixer::stop_all() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.state == State::Playing) v.state = State::Stopping;
        else if (v.state == State::Paused) end_voice(v);
    }
}

// ---------------------------------------------------------------- queries

bool AudioMixer::is_playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = resolve(id);
    return v && v->state == State::Playing;
}

bool AudioMixer::is_paused(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = resolve(id);
    return v && v->state == State::Paused;
}

double AudioMixer::position_seconds(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = resolve(id);
    if (!v || v->state == State::Ended) return 0.0;
    return v->position / v->clip->sample_rate();
}

std::optional<VoiceSettings> AudioMixer::settings(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = resolve(id);
    if (!v) return std::nullopt;
    return v->settings;
}

int AudioMixer::active_voice_count() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Voice& v : voices_) n += v.state == State::Playing || v.state == State::Paused;
    return n;
}

// ---------------------------------------------------------------- global state

void AudioMixer::set_master_volume(float volume) {
    std::lock_guard lock(mutex_);
    master_volume_ = std::isfinite(volume) ? clamp01(volume) : 0.0f;
}

float AudioMixer::master_volume() const {
    std::lock_guard lock(mutex_);
    return master_volume_;
}

void AudioMixer::set_paused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioMixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void AudioMixer::set_listener_position(Vec3 position) {
    std::lock_guard lock(mutex_);
    if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z)) listener_ = position;
}

Vec3 AudioMixer::listener_position() const {
    std::lock_guard lock(mutex_);
    return listener_;
}

// ---------------------------------------------------------------- time

void AudioMixer::target_gains(const Voice& v, float& left, float& right) const {
    const VoiceSettings& s = v.settings;
    float g = s.mute || v.state == State::Stopping ? 0.0f : s.volume * master_volume_;
    if (s.spatial_blend > 0.0f && g > 0.0f) {
        const float d = distance(listener_, s.position);
        g *= lerp(1.0f, distance_gain(d, s.min_distance, s.max_distance), s.spatial_blend);
    }
    left = g * std::min(1.0f, 1.0f - s.pan);
    right = g * std::min(1.0f, 1.0f + s.pan);
}

namespace {

// Moves a clip position by a signed number of frames, wrapping a loop at
// either end of the clip. False when a non-looping clip has run out. mix()
// and advance() both move voices only through this.
bool step_position(double& position, double delta, double clip_frames, bool loop) {
    position += delta;
    if (position < clip_frames - kEndSlack && position >= 0.0) return true;
    if (!loop) return false;
    position = std::fmod(position, clip_frames);
    if (position < 0.0) position += clip_frames;
    if (position >= clip_frames - kEndSlack) position = 0.0;
    return true;
}

}  // namespace

void AudioMixer::advance_voice(Voice& v, double delta_frames) {
    if (!step_position(v.position, delta_frames, static_cast<double>(v.clip->frames()), v.settings.loop)) end_voice(v);
}

void AudioMixer::mix_slice(float* out, int frames) {
    for (Voice& v : voices_) {
        if (v.state != State::Playing && v.state != State::Stopping) continue;
        float tl, tr;
        target_gains(v, tl, tr);
        if (!v.gains_valid) {
            v.gain_left = tl;
            v.gain_right = tr;
            v.gains_valid = true;
        }
        // Ramp gain changes across the slice: a step in gain is a click.
        float gl = v.gain_left, gr = v.gain_right;
        const float dl = (tl - gl) / frames, dr = (tr - gr) / frames;
        v.gain_left = tl;
        v.gain_right = tr;

        const float pitch = v.settings.pitch;
        if (std::fabs(pitch) < kStillPitch) {
            if (v.state == State::Stopping) end_voice(v);
            continue;
        }
        const AudioClip& clip = *v.clip;
        const double step = static_cast<double>(pitch) * clip.sample_rate() / kMixRate;
        const bool stereo = clip.channels() == 2;
        const bool loop = v.settings.loop;
        const float* data = clip.samples().data();
        const std::size_t last = clip.frames() - 1;  // frames below this have a successor
        const double clip_frames = static_cast<double>(clip.frames());
        // Kept in a register for the slice: a store and reload per sample
        // would chain every sample to the one before.
        double pos = v.position;
        bool running = true;
        for (int f = 0; f < frames && running; ++f) {
            const auto i = static_cast<std::size_t>(pos);
            const float t = static_cast<float>(pos - static_cast<double>(i));
            float left, right;
            if (i < last) {  // both neighbours inside the clip: no wrapping to decide
                if (stereo) {
                    const float* p = data + 2 * i;
                    left = p[0] + (p[2] - p[0]) * t;
                    right = p[1] + (p[3] - p[1]) * t;
                } else {
                    left = right = data[i] + (data[i + 1] - data[i]) * t;
                }
            } else {
                const float l0 = fetch(clip, i, 0, loop), l1 = fetch(clip, i + 1, 0, loop);
                left = right = l0 + (l1 - l0) * t;
                if (stereo) {
                    const float r0 = fetch(clip, i, 1, loop), r1 = fetch(clip, i + 1, 1, loop);
                    right = r0 + (r1 - r0) * t;
                }
            }
            out[2 * f] += left * gl;
            out[2 * f + 1] += right * gr;
            gl += dl;
            gr += dr;
            running = step_position(pos, step, clip_frames, loop);
        }
        v.position = pos;
        if (!running) end_voice(v);
        if (v.state == State::Stopping) end_voice(v);
    }
}

void AudioMixer::mix(std::span<float> out) {
    const int total = static_cast<int>(out.size() / 2);
    for (int start = 0; start < total; start += kSliceFrames) {
        const int frames = std::min(kSliceFrames, total - start);
        float* slice = out.data() + 2 * start;
        std::fill(slice, slice + 2 * frames, 0.0f);
        {
            std::lock_guard lock(mutex_);
            if (!paused_) mix_slice(slice, frames);
        }
        for (int i = 0; i < 2 * frames; ++i) slice[i] = soft_clip(slice[i]);
    }
    if (out.size() % 2) out.back() = 0.0f;
}

void AudioMixer::advance(double seconds) {
    {
        std::lock_guard lock(mutex_);
        if (!paused_ && std::isfinite(seconds) && seconds > 0.0) {
            for (Voice& v : voices_) {
                if (v.state == State::Stopping) end_voice(v);
                if (v.state != State::Playing || std::fabs(v.settings.pitch) < kStillPitch) continue;
                advance_voice(v, seconds * v.settings.pitch * v.clip->sample_rate());
            }
        }
    }
    release_finished();
}

void AudioMixer::release_finished() {
    std::array<AudioClipPtr, kMaxVoices> dropped;  // freed after the lock
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[i];
        if (v.state != State::Ended) continue;
        dropped[i] = std::move(v.clip);
        v.state = State::Free;
        v.generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
    }
}

}  // namespace afus
