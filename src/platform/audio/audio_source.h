// Sound components: AudioSource plays clips from an object; AudioListener
// marks the ears (put it on the main camera).
//
// AudioSource, in order:
//   settings   clip, volume, pitch, loop, play_on_start, mute, spatial_blend,
//              stereo_pan, min_distance, max_distance (scene fields, below)
//   phases     on_enable plays when play_on_start is set ("play on awake": each
//              time the object becomes active); on_disable and on_destroy
//              stop everything, one-shots too
//   entry      play, stop, pause, unpause (also named methods for scene
//              bindings and animation events), play_one_shot, set_clip,
//              set_time, play_clip_at_point (static, given the world)
//   queries    is_playing, time
//
// Fields may be written directly at any time; the audio system pushes them
// to the playing voices at the end of the frame.
#pragma once

#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"

namespace afus {

class AudioSystem;

// ---------------------------------------------------------------- AudioSource
class AudioSource : public Component {
    AFUS_COMPONENT(AudioSource, Component)
    static void describe(Describe<AudioSource>& d);

    // ---- settings
    AssetRef clip;               // "sounds/x.wav" or "generated:NAME"; empty: silent
    float volume = 1.0f;         // 0..1; one-shots are scaled by it too
    float pitch = 1.0f;          // playback rate (negative plays backwards)
    bool loop = false;
    bool play_on_start = true;   // play whenever the component becomes enabled and active
    bool mute = false;           // silent, but time passes
    float spatial_blend = 0.0f;  // 0: heard the same everywhere; 1: fades with distance
    float stereo_pan = 0.0f;     // -1 left .. 1 right
    float min_distance = 1.0f;   // metres: full volume inside
    float max_distance = 50.0f;  // metres: silent beyond (linear roll-off between)

    // ---- phases
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // ---- entry points
    // Starts `clip` from the beginning (restarting it if it plays). A
    // disabled or inactive source logs one warning and stays silent.
    void play();
    void stop();          // the clip and every one-shot of this source
    void pause();         // likewise; unpause resumes where they were
    void unpause();
    // Another clip over whatever plays, at volume x volume_scale; any number
    // may overlap. It follows the source's position, pitch and mute.
    void play_one_shot(const AssetRef& one_shot_clip, float volume_scale = 1.0f);
    // Takes effect at the next play(); a clip that plays goes on.
    void set_clip(const AssetRef& new_clip) { clip = new_clip; }
    // Clip time of the main clip, in seconds.
    void set_time(double seconds);

    // A fire-and-forget sound at a position in `world`, fully spatial. The
    // world is named, never guessed: a component passes its own world().
    // Returns a null id (with a warning) when there is no such clip.
    static VoiceId play_clip_at_point(World& world, const AssetRef& point_clip, Vec3 position, float volume = 1.0f);

    // ---- queries
    // The main clip only: false once a non-looping clip has ended, after
    // stop and while paused. One-shots do not count.
    bool is_playing() const;
    double time() const;

private:
    friend class AudioSystem;
    AudioClipPtr resolve_clip(AudioSystem& system);
    VoiceSettings voice_settings(float volume_scale) const;
    // Pushes settings to the voices; false once none is left alive.
    bool sync(AudioMixer& mixer);
    bool can_play(const char* what) const;

    struct OneShot {
        VoiceId voice;
        float volume_scale = 1.0f;
    };
    VoiceId main_voice_;
    std::vector<OneShot> one_shots_;
    std::string resolved_path_;
    AudioClipPtr resolved_clip_;
    bool tracked_ = false;
};

// ---------------------------------------------------------------- AudioListener
// The position sounds are heard from: the first active, enabled listener's
// object. Without one the audio system's settable position is used.
class AudioListener : public Component {
    AFUS_COMPONENT(AudioListener, Component)
};

}  // namespace afus
