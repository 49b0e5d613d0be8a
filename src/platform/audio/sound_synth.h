// A small synthesiser for the placeholder sounds: a sound is a few layers
// (an oscillator or noise, through a filter, under an envelope) summed,
// optionally driven into a soft clip, normalised to a peak. The recipes are
// data, content/sounds/NAME.sound.json (see sound_recipe.h for the format).
//
// Everything is deterministic (noise comes from fixed seeds), so a recipe
// gives the same samples on every run and every machine.
//
// Index: Sweep, Envelope, Filter, Layer, SoundRecipe, render_sound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace afus {

inline constexpr int kSynthRate = 48000;  // Hz, every generated sound

// A value over a layer's time u (seconds from the layer's start, length L).
struct Sweep {
    enum class Curve : std::uint8_t {
        Constant,     // from
        Linear,       // from -> to over L
        Exponential,  // from -> to over L, equal ratios in equal times
        Glide,        // from, approaching `to` with time constant tau
        Arch,         // from, up to `to` at L/2 and back: from + (to - from) sin(pi u / L)
        Step,         // from, then `to` from time `at` on (a change of note, phase kept)
    };
    Curve curve = Curve::Constant;
    float from = 0, to = 0;
    float tau = 0.1f;   // seconds, Glide only
    float at_time = 0;  // seconds, Step only
    float at(float u, float length) const;
};

// Linear (or powered) attack, a hold, an exponential decay, a linear fade at
// the end, and an optional arch over the whole layer; all in seconds.
struct Envelope {
    float attack = 0;        // rise from 0 to 1
    float attack_power = 1;  // 2: the rise is a square curve
    float hold = 0;          // layer time where the decay starts (at least `attack`)
    float decay = 0;         // time constant; 0 holds at 1
    float fade = 0;          // linear fall to 0 over the layer's last `fade` seconds
    float arch = 0;          // > 0: times sin(pi u / L) to this power
    float at(float u, float length) const;
};

struct Filter {
    enum class Kind : std::uint8_t { None, Low, Band, High, OnePoleLow };
    Kind kind = Kind::None;
    Sweep cutoff;    // Hz; the state-variable kinds hold it within 10..7500 Hz
    float q = 1.0f;  // resonance of the state-variable kinds
};

struct Layer {
    enum class Source : std::uint8_t {
        Sine,    // sum of sin(k phase) x harmonics[k-1]
        Saw,     // -1..1 ramp
        Pulses,  // a 1 at the start of each cycle, else 0 (for filters to ring)
        Noise,   // white, -1..1
        Dust,    // random impulses (`density` a second) of random sign and size
    };
    Source source = Source::Sine;
    Sweep frequency;                     // Hz
    std::vector<float> harmonics{1.0f};  // Sine only
    // Frequency movements: vibrato scales it, wobble and jitter add to it (Hz).
    float vibrato_hz = 0, vibrato_depth = 0, vibrato_fade_in = 0;
    float wobble_hz = 0, wobble_depth = 0;
    float jitter = 0;
    std::uint32_t seed = 1;  // Noise, Dust and jitter
    float density = 0;       // Dust: impulses a second
    // Grain: every `grain_every` seconds the level jumps to a random value
    // in grain_min..1 (drawn from the layer's own noise).
    float grain_every = 0, grain_min = 1;
    Filter filter;
    Envelope envelope;
    // Tremolo: level x (tremolo_base + tremolo_depth sin(2 pi tremolo_hz t)).
    float tremolo_hz = 0, tremolo_depth = 0, tremolo_base = 1;
    float gain = 1;
    float pan = 0;                    // -1 left .. 1 right, stereo sounds only
    std::vector<float> starts{0.0f};  // seconds; the layer plays at each
    float length = 0;                 // seconds; 0: to the end of the sound
};

struct SoundRecipe {
    enum class Loop : std::uint8_t {
        None,       // a one-off: both ends fade in a few milliseconds
        Crossfade,  // render `overlap` past the end and fold it over the start
        Wrap,       // what runs past the end sounds again from the start
    };
    float seconds = 1;
    int channels = 1;   // 1 or 2
    float peak = 0.5f;  // normalised to this
    float drive = 0;    // > 0: tanh(drive x mix) before normalising
    Loop loop = Loop::None;
    float overlap = 0.1f;
    std::vector<Layer> layers;
};

// Interleaved samples at kSynthRate.
std::vector<float> render_sound(const SoundRecipe& recipe);

}  // namespace afus
