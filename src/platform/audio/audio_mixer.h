// The mixer: a fixed pool of voices summed into interleaved float stereo at
// 48 kHz.
//
// Contracts:
//  - Every public call is thread-safe: the device backend mixes on its own
//    thread while the game thread starts and steers voices. The lock is held
//    for one short slice of output at a time, never for a whole device buffer.
//  - Time moves only through mix() (the device consumes samples) or advance()
//    (the headless twin, once per frame). Both move a voice exactly the same
//    way, so is-playing, positions and loops agree with or without a device.
//  - A VoiceId is generation-checked: once its voice has ended or been
//    stopped, every call with it does nothing and queries answer "not playing".
//  - Bad arguments (no clip, NaN volume) log one line and give a null VoiceId
//    or a clamped value; nothing throws.
//
// Index: VoiceId, VoiceSettings, distance_gain, AudioMixer.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"

namespace afus {

// ---------------------------------------------------------------- VoiceId
struct VoiceId {
    std::uint32_t index = 0;  // 0 is never a live voice
    std::uint32_t generation = 0;
    constexpr bool operator==(const VoiceId&) const = default;
    constexpr bool is_null() const { return index == 0; }
};

// ---------------------------------------------------------------- VoiceSettings
// What the game may change while a voice plays. Out-of-range values are
// clamped when applied.
struct VoiceSettings {
    float volume = 1.0f;       // linear gain, >= 0
    float pitch = 1.0f;        // playback rate; 2 = an octave up and half as long.
                               // Near 0 the voice holds still and is silent;
                               // negative plays backwards. Clamped to +-kMaxPitch.
    float pan = 0.0f;          // stereo balance, -1 left .. 1 right
    bool loop = false;
    bool mute = false;         // silent, but time still passes
    float spatial_blend = 0.0f;  // 0: plain; 1: fully attenuated by distance to the listener
    Vec3 position{};           // world position, metres (used when spatial_blend > 0)
    float min_distance = 1.0f;   // metres: full volume up to here
    float max_distance = 50.0f;  // metres: silent from here on (linear roll-off between)
};

inline constexpr float kMaxPitch = 16.0f;
inline constexpr int kMixRate = 48000;      // output frames per second
inline constexpr int kMaxVoices = 64;

// Linear roll-off: 1 up to min_distance, 0 from max_distance on.
float distance_gain(float distance, float min_distance, float max_distance);

// ---------------------------------------------------------------- AudioMixer
class AudioMixer {
public:
    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---- starting voices
    // Starts `clip` from `start_seconds` of clip time (from the end for a
    // negative pitch when start_seconds is 0). When all kMaxVoices are busy
    // the oldest non-looping voice is cut; if every voice loops, nothing
    // plays and a null id comes back (with one warning per shortage).
    [[nodiscard]] VoiceId play(AudioClipPtr clip, const VoiceSettings& settings = {}, double start_seconds = 0.0);
    // Fire-and-forget sound at its own volume; any number may overlap.
    VoiceId play_one_shot(AudioClipPtr clip, float volume = 1.0f);
    // A one-shot at a world position, attenuated by its distance to the listener.
    VoiceId play_at_point(AudioClipPtr clip, Vec3 position, float volume = 1.0f);

    // ---- steering voices (each does nothing for a stale or null id)
    void stop(VoiceId id);
    void pause(VoiceId id);
    void resume(VoiceId id);
    void set_settings(VoiceId id, const VoiceSettings& settings);
    // Clip time in seconds, wrapped into the clip for loops.
    void set_position_seconds(VoiceId id, double seconds);
    void stop_all();

    // ---- voice queries
    // True while the voice advances: false once a non-looping clip has ended,
    // after stop, and while paused.
    bool is_playing(VoiceId id) const;
    bool is_paused(VoiceId id) const;
    // Clip time in seconds; 0 for a stale id.
    double position_seconds(VoiceId id) const;
    std::optional<VoiceSettings> settings(VoiceId id) const;
    // Voices playing or paused.
    int active_voice_count() const;

    // ---- global state
    void set_master_volume(float volume);  // clamped to 0..1
    float master_volume() const;
    // Whole-output pause (the window lost focus): silence, and no voice moves.
    void set_paused(bool paused);
    bool paused() const;
    void set_listener_position(Vec3 position);
    Vec3 listener_position() const;

    // ---- time
    // Writes out.size() / 2 interleaved stereo frames at kMixRate and moves
    // every voice on by that much. Output stays within -1..1: loud sums are
    // bent by a soft knee rather than clipped hard.
    void mix(std::span<float> out);
    // The headless twin of mix(): moves every voice on by `seconds` without
    // producing sound. A stop completes at once here.
    void advance(double seconds);
    // Lets go of the clips of voices that have ended; call on the game thread
    // (advance() does it too) so that freeing a clip never happens on the
    // device thread.
    void release_finished();

private:
    enum class State : std::uint8_t { Free, Playing, Paused, Stopping, Ended };
    struct Voice {
        AudioClipPtr clip;
        std::uint32_t generation = 1;
        State state = State::Free;
        VoiceSettings settings;
        double position = 0.0;  // clip frames
        std::uint64_t started = 0;  // play order, to pick the oldest voice to cut
        float gain_left = 0.0f, gain_right = 0.0f;  // last applied, ramped towards the target
        bool gains_valid = false;
    };

    Voice* resolve(VoiceId id);
    const Voice* resolve(VoiceId id) const;
    int free_slot();
    void target_gains(const Voice& v, float& left, float& right) const;
    void mix_slice(float* out, int frames);
    static void advance_voice(Voice& v, double delta_frames);  // signed clip frames
    static void end_voice(Voice& v);

    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_{};
    std::uint64_t play_counter_ = 0;
    float master_volume_ = 1.0f;
    bool paused_ = false;
    bool shortage_reported_ = false;
    Vec3 listener_{};
};

}  // namespace afus
