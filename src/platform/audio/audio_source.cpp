/*
 * Turns the fields of a scene component into mixer voices and keeps the ids of those it started:
 * one main voice and a list of one-shots. Starting a sound checks that the source may play, loads
 * the clip, builds a VoiceSettings from the current fields and hands both to the mixer, then
 * registers the source through track(). From then on sync() copies field changes to the living
 * voices and forgets the ended ones. The remaining calls pass the stored ids to the mixer, which
 * ignores stale ones, so a sound that has run out needs no special handling here.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(AudioSource)
AFUS_DEFINE_COMPONENT(AudioListener)

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::play_on_start)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatial_blend)
        .field("stereoPan", &AudioSource::stereo_pan)
        .field("minDistance", &AudioSource::min_distance)
        .field("maxDistance", &AudioSource::max_distance)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("pause", &AudioSource::pause)
        .method("unpause", &AudioSource::unpause);
}

// ---------------------------------------------------------------- phases

void AudioSource::on_enable() {
    if (play_on_start && !clip.empty()) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() { stop(); }

// ---------------------------------------------------------------- helpers

bool AudioSource::can_play(const char* what) const {
    if (enabled() && object().active_in_hierarchy() && !is_destroyed()) return true;
    log_warning("AudioSource on \"" + object().path() + "\": cannot " + what +
                " while the source is disabled or its object inactive");
    return false;
}

AudioClipPtr AudioSource::resolve_clip(AudioSystem& system) {
    // The second condition tries again after a load that gave nothing, even though the path is
    // unchanged; a clip that did load is reused until the path differs.
    if (clip.path != resolved_path_ || (!resolved_clip_ && !clip.empty())) {
        resolved_path_ = clip.path;
        resolved_clip_ = system.load_clip(clip);  // a bad reference is logged once by the library
    }
    return resolved_clip_;
}

VoiceSettings AudioSource::voice_settings(float volume_scale) const {
    // Fields are written from anywhere; a NaN must not reach the mixer,
    // which would warn about it every frame.
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    VoiceSettings s;
    // Only the source's own volume is capped at 1. Volume 0.5 with a scale of 3 gives 1.5, while a
    // negative scale gives 0.
    s.volume = clamp01(finite(volume, 0.0f)) * std::max(0.0f, finite(volume_scale, 0.0f));
    s.pitch = finite(pitch, 1.0f);
    s.loop = loop;
    s.mute = mute;
    s.pan = finite(stereo_pan, 0.0f);
    s.spatial_blend = clamp01(finite(spatial_blend, 0.0f));
    // Read afresh on each call, so every sync() moves the voices along with the object.
    s.position = transform().position();
    s.min_distance = finite(min_distance, 1.0f);
    s.max_distance = finite(max_distance, 50.0f);
    return s;
}

bool AudioSource::sync(AudioMixer& mixer) {
    bool alive = false;
    if (!main_voice_.is_null()) {
        // A paused voice counts as alive; dropping its id here would leave unpause() nothing to
        // resume.
        if (mixer.is_playing(main_voice_) || mixer.is_paused(main_voice_)) {
            mixer.set_settings(main_voice_, voice_settings(1.0f));
            alive = true;
        } else {
            main_voice_ = {};
        }
    }
    // The predicate does two jobs: it removes finished one-shots and refreshes the settings of
    // those it keeps.
    std::erase_if(one_shots_, [&](const OneShot& shot) {
        if (!mixer.is_playing(shot.voice) && !mixer.is_paused(shot.voice)) return true;
        VoiceSettings s = voice_settings(shot.volume_scale);
        // A one-shot must not inherit the source's loop flag, or it would never run out and leave
        // the list.
        s.loop = false;
        mixer.set_settings(shot.voice, s);
        return false;
    });
    return alive || !one_shots_.empty();
}

// ---------------------------------------------------------------- entry points

void AudioSource::play() {
    if (!can_play("play")) return;
    AudioSystem& system = audio_system(world());
    AudioClipPtr c = resolve_clip(system);
    if (!c) return;  // no clip: silent, as a source without one should be
    AudioMixer& mixer = system.mixer();
    // A playing voice fades out in its own slot while the new one starts in another, so a restart
    // does not cut the sound off abruptly.
    mixer.stop(main_voice_);
    main_voice_ = mixer.play(std::move(c), voice_settings(1.0f));
    // The id is null when all of the mixer's voices are looping; there is then nothing to keep in
    // sync.
    if (!main_voice_.is_null()) system.track(*this);
}

void AudioSource::play_one_shot(const AssetRef& one_shot_clip, float volume_scale) {
    if (!can_play("play a one-shot")) return;
    AudioSystem& system = audio_system(world());
    AudioClipPtr c = system.load_clip(one_shot_clip);
    if (!c) {
        if (one_shot_clip.empty()) log_warning("AudioSource on \"" + object().path() + "\": one-shot without a clip");
        return;
    }
    VoiceSettings s = voice_settings(volume_scale);
    s.loop = false;
    const VoiceId v = system.mixer().play(std::move(c), s);
    if (v.is_null()) return;
    // The scale is stored because sync() recomputes the volume from the source's current field
    // each time.
    one_shots_.push_back({v, volume_scale});
    system.track(*this);
}

void AudioSource::stop() {
    // Stopping needs no system: a world without one has nothing playing.
    AudioSystem* system = world().find_system<AudioSystem>();
    if (system) {
        AudioMixer& mixer = system->mixer();
        mixer.stop(main_voice_);
        for (const OneShot& shot : one_shots_) mixer.stop(shot.voice);
    }
    // Forgetting the ids at once makes is_playing() false immediately, while the mixer finishes
    // any fade by itself. A second stop() then finds nothing to do.
    main_voice_ = {};
    one_shots_.clear();
}

void AudioSource::pause() {
    if (AudioSystem* system = world().find_system<AudioSystem>()) {
        AudioMixer& mixer = system->mixer();
        mixer.pause(main_voice_);
        for (const OneShot& shot : one_shots_) mixer.pause(shot.voice);
    }
}

void AudioSource::unpause() {
    if (AudioSystem* system = world().find_system<AudioSystem>()) {
        AudioMixer& mixer = system->mixer();
        mixer.resume(main_voice_);
        for (const OneShot& shot : one_shots_) mixer.resume(shot.voice);
    }
}

void AudioSource::set_time(double seconds) {
    // The mixer fits the time to the clip: for a 2 s clip, 5 s becomes 1 s when looping and 2 s,
    // the end, when not.
    if (AudioSystem* system = world().find_system<AudioSystem>()) system->mixer().set_position_seconds(main_voice_, seconds);
}

VoiceId AudioSource::play_clip_at_point(World& world, const AssetRef& point_clip, Vec3 position, float volume) {
    AudioSystem& system = audio_system(world);
    AudioClipPtr c = system.load_clip(point_clip);
    if (!c) {
        if (point_clip.empty()) log_warning("audio: play_clip_at_point without a clip; nothing plays");
        return {};
    }
    // No source keeps this id, so the sound stays at its starting position and volume unless the
    // caller steers it.
    return system.mixer().play_at_point(std::move(c), position, volume);
}

// ---------------------------------------------------------------- queries

bool AudioSource::is_playing() const {
    AudioSystem* system = world().find_system<AudioSystem>();
    return system && system->mixer().is_playing(main_voice_);
}

double AudioSource::time() const {
    AudioSystem* system = world().find_system<AudioSystem>();
    // This is clip time, not elapsed time: at pitch 2, one second of playing moves it on by two.
    return system ? system->mixer().position_seconds(main_voice_) : 0.0;
}

}  // namespace afus
