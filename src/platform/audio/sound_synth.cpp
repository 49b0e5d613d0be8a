// The synthesiser's parts: xorshift noise, a Chamberlin state-variable filter,
// a one-pole low-pass, envelopes and sweeps, and the two loop seams.
#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace afus {

namespace {

constexpr float kTwoPi = 2.0f * kPi;

// Rounds to the nearest frame and turns negative times into 0, which render_layer relies on for a
// start past the end. At 48 kHz, 0.004 s is 192 frames.
std::size_t frames_for(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kSynthRate + 0.5); }

// xorshift32: white noise in -1..1.
struct Noise {
    // Must never be 0: the shifts and xors map 0 to itself and the noise would stick at -1. A zero
    // seed becomes 1, and a non-zero state never reaches 0.
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    // Draws from the same sequence as next(), so each added call shifts all later noise of the
    // pass.
    float unit() { return 0.5f * (next() + 1.0f); }  // 0..1
};

// Chamberlin state-variable filter; stable while the cutoff stays below
// about a sixth of the rate, hence the clamp.
struct StateVariable {
    float low = 0, band = 0, high = 0;
    // The clamp means a cutoff of 12000 Hz sounds like 7500 here, a coefficient of about 0.94 at
    // 48 kHz. OnePole has no such limit.
    static float coefficient(float cutoff_hz) {
        return 2.0f * std::sin(kPi * std::clamp(cutoff_hz, 10.0f, 7500.0f) / kSynthRate);
    }
    // The order of the three steps is part of the filter: low uses the previous band, high the new
    // low, and band the new high. A larger q damps the band less, so the filter rings more around
    // the cutoff; q must not be 0.
    void run(float x, float f, float q) {
        low += f * band;
        high = x - low - band / q;
        band += f * high;
    }
};

struct OnePole {
    float y = 0;
    // The result lies between 0 and 1 for positive cutoffs, so low() moves part of the way to its
    // input and never overshoots. At 48 kHz, 1200 Hz gives about 0.145.
    static float coefficient(float cutoff_hz) { return 1.0f - std::exp(-kTwoPi * cutoff_hz / kSynthRate); }
    float low(float x, float a) {
        y += a * (x - y);
        return y;
    }
};

// Scales the loudest sample to `peak`, up or down: a maximum of 0.9 with peak 0.45 halves
// everything. Both channels share one gain, which keeps the stereo balance. Near silence is left
// alone, as the division would blow it up.
void normalize(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m < 1e-9f) return;
    const float g = peak / m;
    for (float& v : s) v *= g;
}

// Short fades at both ends of a one-off sound, so it never starts or stops
// on a non-zero sample (an audible click).
void fade_edges(std::vector<float>& s, int channels) {
    // The fades last 1 ms in and 5 ms out, each capped at a quarter of the sound so they can't
    // meet: 100 frames get 25 and 25. Below 4 frames both counts are 0 and neither loop runs, so
    // nothing divides by zero.
    const std::size_t frames = s.size() / channels;
    const std::size_t in = std::min<std::size_t>(frames / 4, kSynthRate / 1000);
    const std::size_t out = std::min<std::size_t>(frames / 4, kSynthRate / 200);
    for (std::size_t f = 0; f < in; ++f)
        for (int c = 0; c < channels; ++c) s[f * channels + c] *= static_cast<float>(f) / in;
    for (std::size_t f = 0; f < out; ++f)
        for (int c = 0; c < channels; ++c) s[(frames - 1 - f) * channels + c] *= static_cast<float>(f) / out;
}

// Folds the frames past the loop length back over its start with a
// crossfade: the last frame then leads straight into the first, so noise
// loops have no seam. Periodic parts that complete whole cycles in the loop
// fold onto themselves unchanged.
void fold_loop(std::vector<float>& s, std::size_t loop_frames, int channels) {
    // The buffer must hold at least loop_frames, or this unsigned subtraction wraps; render_sound
    // calls only when there is a tail.
    const std::size_t overlap = s.size() / channels - loop_frames;
    for (std::size_t i = 0; i < overlap; ++i) {
        // At i = 0 the weight is 0 and the frame is taken wholly from the tail, the one rendered
        // right after the loop's last frame. The weights sum to 1, so material equal in both
        // places keeps its level.
        const float w = static_cast<float>(i) / overlap;
        for (int c = 0; c < channels; ++c)
            s[i * channels + c] = s[i * channels + c] * w + s[(loop_frames + i) * channels + c] * (1.0f - w);
    }
    s.resize(loop_frames * channels);
}

// One pass of a layer from `start`, added into `out` (frame index modulo
// `wrap` when wrapping, else cut at the end).
void render_layer(const Layer& layer, float start, std::vector<float>& out, int channels, std::size_t total_frames,
                  std::size_t wrap) {
    const std::size_t first = frames_for(start);
    // Length 0 means the rest of the buffer, including the crossfade tail: a 1 s loop with 0.1 s
    // overlap and start 0.2 gives 0.9 s. A start past the end gives a negative length, hence no
    // frames and an early return.
    const float length = layer.length > 0 ? layer.length : static_cast<float>(total_frames) / kSynthRate - start;
    const std::size_t count = frames_for(length);
    if (count == 0) return;

    // Generator, filters and phase are new for each pass, so every start of a layer repeats the
    // same noise and passes don't affect each other.
    Noise noise(layer.seed);
    StateVariable svf;
    OnePole one_pole;
    float phase = layer.source == Layer::Source::Pulses ? 1.0f : 0.0f;  // cycles; pulses fire at once
    float grain = 1.0f;
    const std::size_t grain_frames =
        layer.grain_every > 0 ? std::max<std::size_t>(1, frames_for(layer.grain_every)) : 0;
    // Stereo uses an equal-power pan: the squares of the two gains add up to gain squared, with
    // about 0.707 of it on each side at the centre. Mono ignores pan and takes the full gain.
    const float left = channels == 2 ? layer.gain * std::sqrt(0.5f * (1.0f - layer.pan)) : layer.gain;
    const float right = layer.gain * std::sqrt(0.5f * (1.0f + layer.pan));
    // A fixed cutoff's coefficient is worked out once, not per sample.
    const bool one_pole_kind = layer.filter.kind == Filter::Kind::OnePoleLow;
    auto coefficient = [&](float cutoff_hz) {
        return one_pole_kind ? OnePole::coefficient(cutoff_hz) : StateVariable::coefficient(cutoff_hz);
    };
    // A moving cutoff gets its coefficient per sample below, and the value worked out here then
    // goes unused.
    const bool fixed_cutoff = layer.filter.cutoff.curve == Sweep::Curve::Constant;
    const float fixed_coefficient = coefficient(layer.filter.cutoff.from);

    // A start beyond the loop lands inside it: frame 50000 in a loop of 48000 begins at 2000. A
    // pass longer than the loop goes round again and adds to what it already wrote.
    std::size_t frame = wrap ? first % wrap : first;
    for (std::size_t k = 0; k < count; ++k, ++frame) {
        if (wrap) {
            if (frame == wrap) frame = 0;  // no division per sample: this loop runs millions of times
        } else if (frame >= total_frames) {
            break;
        }
        // u restarts with each pass and drives sweeps, envelope, vibrato and wobble. t counts from
        // the start of the sound, so tremolo stays in step across notes.
        const float u = static_cast<float>(k) / kSynthRate;
        const float t = static_cast<float>(first + k) / kSynthRate;  // sound time, for tremolo

        // A new random level at the first sample and every grain_frames after it, held in between.
        // With min 0.3 a draw of 0.5 gives 0.65. The draws share the layer's noise, so turning
        // grains on also changes its noise samples.
        if (grain_frames && k % grain_frames == 0) grain = layer.grain_min + (1.0f - layer.grain_min) * noise.unit();

        // Vibrato scales the swept frequency first; wobble and jitter then add plain Hz, so their
        // size doesn't depend on the vibrato.
        float hz = layer.frequency.at(u, length);
        if (layer.vibrato_depth != 0) {
            const float fade_in = layer.vibrato_fade_in > 0 ? std::min(1.0f, u / layer.vibrato_fade_in) : 1.0f;
            hz *= 1.0f + layer.vibrato_depth * std::sin(kTwoPi * layer.vibrato_hz * u) * fade_in;
        }
        if (layer.wobble_depth != 0) hz += layer.wobble_depth * std::sin(kTwoPi * layer.wobble_hz * u);
        if (layer.jitter != 0) hz += layer.jitter * noise.next();

        float x = 0.0f;
        switch (layer.source) {
            case Layer::Source::Sine: {
                // The phase is used before it advances, so the sine starts at zero. Wrapping it to
                // one cycle causes no jump, because each harmonic is a whole multiple.
                const float radians = kTwoPi * phase;
                for (std::size_t h = 0; h < layer.harmonics.size(); ++h)
                    if (layer.harmonics[h] != 0)
                        x += layer.harmonics[h] * std::sin(static_cast<float>(h + 1) * radians);
                phase += hz / kSynthRate;
                phase -= std::floor(phase);
                break;
            }
            case Layer::Source::Saw:
                phase += hz / kSynthRate;
                phase -= std::floor(phase);
                x = 2.0f * phase - 1.0f;
                break;
            case Layer::Source::Pulses:
                phase += hz / kSynthRate;
                // One sample of 1 per cycle, zeros between: 480 Hz at 48 kHz fires every 100
                // samples. Keeping the fraction of the phase holds the average rate right when a
                // period isn't a whole number of samples.
                if (phase >= 1.0f) {
                    phase -= std::floor(phase);
                    x = 1.0f;
                }
                break;
            case Layer::Source::Noise:
                x = noise.next();
                break;
            case Layer::Source::Dust:
                if (noise.unit() < layer.density / kSynthRate) x = noise.next();
                break;
        }

        const float c = layer.filter.kind == Filter::Kind::None ? 0.0f
                        : fixed_cutoff                          ? fixed_coefficient
                                                                : coefficient(layer.filter.cutoff.at(u, length));
        switch (layer.filter.kind) {
            case Filter::Kind::None:
                break;
            case Filter::Kind::Low:
            case Filter::Kind::Band:
            case Filter::Kind::High:
                svf.run(x, c, layer.filter.q);
                x = layer.filter.kind == Filter::Kind::Low    ? svf.low
                    : layer.filter.kind == Filter::Kind::Band ? svf.band
                                                              : svf.high;
                break;
            case Filter::Kind::OnePoleLow:
                x = one_pole.low(x, c);
                break;
        }

        // The envelope comes after the filter, so it also shapes the filter's ringing.
        x *= grain * layer.envelope.at(u, length);
        if (layer.tremolo_depth != 0)
            x *= layer.tremolo_base + layer.tremolo_depth * std::sin(kTwoPi * layer.tremolo_hz * t);
        if (channels == 2) {
            out[2 * frame] += x * left;
            out[2 * frame + 1] += x * right;
        } else {
            out[frame] += x * left;
        }
    }
}

}  // namespace

// Linear, exponential and arch curves stretch over the pass length; glide and step run on seconds
// and ignore it.
float Sweep::at(float u, float length) const {
    const float along = length > 0 ? std::clamp(u / length, 0.0f, 1.0f) : 0.0f;
    switch (curve) {
        case Curve::Constant:
            return from;
        case Curve::Linear:
            return from + (to - from) * along;
        case Curve::Exponential:
            // Equal ratios in equal times: 200 to 800 passes 400 halfway. Ends at or below zero
            // hold `from`.
            return from > 0 && to > 0 ? from * std::pow(to / from, along) : from;
        case Curve::Glide:
            // After tau seconds about 37% of the way is left: 260 to 640 with tau 0.04 is near 500
            // at 0.04 s.
            return to + (from - to) * std::exp(-u / std::max(tau, 1e-6f));
        case Curve::Arch:
            return from + (to - from) * std::sin(kPi * along);
        case Curve::Step:
            return u < at_time ? from : to;
    }
    return from;
}

// `hold` counts from the start of the pass, not from the end of the attack. With attack 0.01, hold
// 0.05 and decay 0.1 the level is 1 until 0.05 s and about 0.37 at 0.15 s. Without a decay it
// stays at 1.
float Envelope::at(float u, float length) const {
    float e;
    if (u < attack)
        e = attack_power == 1 ? u / attack : std::pow(u / attack, attack_power);
    else if (u < std::max(hold, attack) || decay <= 0)
        e = 1.0f;
    else
        e = std::exp(-(u - std::max(hold, attack)) / decay);
    if (fade > 0) e *= std::clamp((length - u) / fade, 0.0f, 1.0f);
    // In float, the sine at the very end can come out just below zero, and a fractional power of
    // that would be NaN; hence the max.
    if (arch > 0) e *= std::pow(std::max(0.0f, std::sin(kPi * std::clamp(u / length, 0.0f, 1.0f))), arch);
    return e;
}

std::vector<float> render_sound(const SoundRecipe& recipe) {
    const int channels = recipe.channels == 2 ? 2 : 1;
    const std::size_t frames = std::max<std::size_t>(1, frames_for(recipe.seconds));
    // A crossfade loop renders its overlap as extra frames, which fold_loop later consumes: 2 s
    // with 0.1 s overlap is 96000 + 4800 frames.
    const std::size_t rendered =
        recipe.loop == SoundRecipe::Loop::Crossfade ? frames + frames_for(recipe.overlap) : frames;
    const std::size_t wrap = recipe.loop == SoundRecipe::Loop::Wrap ? frames : 0;
    std::vector<float> s(rendered * channels, 0.0f);
    for (const Layer& layer : recipe.layers)
        for (float start : layer.starts) render_layer(layer, start, s, channels, rendered, wrap);
    // Drive acts on the raw sum of the layers, so their gains decide how hard it clips. It must
    // precede normalize, which then sets the final level.
    if (recipe.drive > 0)
        for (float& v : s) v = std::tanh(recipe.drive * v);
    if (recipe.loop == SoundRecipe::Loop::Crossfade && rendered > frames) fold_loop(s, frames, channels);
    // Measured after folding, so the peak is that of the samples kept. The edge fades come last
    // and skip loops, where they would cut a dip into the seam.
    normalize(s, recipe.peak);
    if (recipe.loop == SoundRecipe::Loop::None) fade_edges(s, channels);
    return s;
}

}  // namespace afus
