// Placeholder sounds. Each recipe is a few lines of plain synthesis: noise
// through a filter for scrapes and impacts, swept tones for game cues, and a
// little sequencer for the music. Everything is deterministic (fixed seeds),
// so a sound is the same on every run and every machine.
#include "platform/audio/generated_sounds.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/core/math.h"

namespace afus {

namespace {

constexpr int kRate = 48000;
constexpr float kTwoPi = 2.0f * kPi;

std::size_t frames_for(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

// xorshift32: white noise in -1..1.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float unit() { return 0.5f * (next() + 1.0f); }  // 0..1
};

// Chamberlin state-variable filter; stable while cutoff stays below ~kRate/6.
struct Filter {
    float low = 0, band = 0, high = 0;
    void run(float x, float cutoff_hz, float q) {
        const float f = 2.0f * std::sin(kPi * std::clamp(cutoff_hz, 10.0f, 7500.0f) / kRate);
        low += f * band;
        high = x - low - band / q;
        band += f * high;
    }
};

struct OnePole {
    float y = 0;
    float low(float x, float cutoff_hz) {
        y += (1.0f - std::exp(-kTwoPi * cutoff_hz / kRate)) * (x - y);
        return y;
    }
};

// Attack ramp, then exponential decay with time constant `tau`.
float attack_decay(float t, float attack, float tau) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

float midi_hz(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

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
    const std::size_t frames = s.size() / channels;
    const std::size_t in = std::min<std::size_t>(frames / 4, kRate / 1000);
    const std::size_t out = std::min<std::size_t>(frames / 4, kRate / 200);
    for (std::size_t f = 0; f < in; ++f) {
        for (int c = 0; c < channels; ++c) s[f * channels + c] *= static_cast<float>(f) / in;
    }
    for (std::size_t f = 0; f < out; ++f) {
        for (int c = 0; c < channels; ++c) s[(frames - 1 - f) * channels + c] *= static_cast<float>(f) / out;
    }
}

// Folds the `overlap` frames past the loop length back over its start with a
// crossfade: the last frame then leads straight into the first, so noise
// loops have no seam.
std::vector<float> fold_loop(std::vector<float> s, std::size_t loop_frames) {
    const std::size_t overlap = s.size() - loop_frames;
    for (std::size_t i = 0; i < overlap; ++i) {
        const float w = static_cast<float>(i) / overlap;
        s[i] = s[i] * w + s[loop_frames + i] * (1.0f - w);
    }
    s.resize(loop_frames);
    return s;
}

// ---------------------------------------------------------------- recipes

std::vector<float> step_stone() {
    std::vector<float> s(frames_for(0.14));
    Noise n(11);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        f.run(n.next(), 2200.0f, 1.2f);
        const float scuff = f.band * attack_decay(t, 0.001f, 0.018f);
        const float thump = std::sin(kTwoPi * 110.0f * t) * std::exp(-t / 0.025f);
        s[i] = scuff + 0.6f * thump;
    }
    normalize(s, 0.55f);
    return s;
}

std::vector<float> step_grass() {
    std::vector<float> s(frames_for(0.2));
    Noise n(23);
    Filter f;
    float grain = 1.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (i % 192 == 0) grain = 0.3f + 0.7f * n.unit();  // blades snap every ~4 ms
        f.run(n.next(), 4000.0f, 0.8f);
        s[i] = f.high * grain * attack_decay(t, 0.008f, 0.06f);
    }
    normalize(s, 0.35f);
    return s;
}

std::vector<float> jump() {
    const float length = 0.28f;
    std::vector<float> s(frames_for(length));
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTwoPi * 260.0f * std::pow(2.0f, 1.3f * t / length) / kRate;
        s[i] = (std::sin(phase) + 0.3f * std::sin(2 * phase)) * attack_decay(t, 0.005f, 0.12f);
    }
    normalize(s, 0.45f);
    return s;
}

std::vector<float> land() {
    std::vector<float> s(frames_for(0.22));
    Noise n(37);
    OnePole lp;
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTwoPi * (45.0f + 45.0f * std::exp(-t / 0.04f)) / kRate;
        const float thump = std::sin(phase) * attack_decay(t, 0.002f, 0.06f);
        const float dust = lp.low(n.next(), 600.0f) * std::exp(-t / 0.03f);
        s[i] = thump + 1.5f * dust;
    }
    normalize(s, 0.7f);
    return s;
}

std::vector<float> sword_swing() {
    const float length = 0.32f;
    std::vector<float> s(frames_for(length));
    Noise n(41);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float arc = std::sin(kPi * t / length);  // the blade's speed through the air
        f.run(n.next(), 700.0f + 2600.0f * arc, 2.0f);
        s[i] = f.band * arc * arc;
    }
    normalize(s, 0.5f);
    return s;
}

std::vector<float> hit() {
    std::vector<float> s(frames_for(0.22));
    Noise n(53);
    OnePole lp;
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTwoPi * (80.0f + 80.0f * std::exp(-t / 0.03f)) / kRate;
        const float body = std::sin(phase) * attack_decay(t, 0.001f, 0.07f);
        const float smack = lp.low(n.next(), 3000.0f) * attack_decay(t, 0.0005f, 0.02f);
        s[i] = std::tanh(2.0f * (body + 1.5f * smack));
    }
    normalize(s, 0.8f);
    return s;
}

std::vector<float> coin() {
    std::vector<float> s(frames_for(0.4));
    const float split = 0.08f;  // first note's length
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const bool first = t < split;
        phase += kTwoPi * (first ? 988.0f : 1319.0f) / kRate;
        const float tone = std::sin(phase) + 0.25f * std::sin(3 * phase) + 0.1f * std::sin(5 * phase);
        const float env = first ? std::min(1.0f, t / 0.002f) : std::exp(-(t - split) / 0.12f);
        s[i] = tone * env;
    }
    normalize(s, 0.45f);
    return s;
}

std::vector<float> explosion() {
    std::vector<float> s(frames_for(1.6));
    Noise n(67);
    OnePole lp;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float rumble = lp.low(n.next(), 150.0f + 2500.0f * std::exp(-t / 0.3f));
        const float sub = std::sin(kTwoPi * 45.0f * t) * std::exp(-t / 0.25f);
        const float crackle = t < 0.5f && n.unit() < 0.002f ? n.next() * (1.0f - 2.0f * t) : 0.0f;
        s[i] = std::tanh(3.0f * rumble * attack_decay(t, 0.004f, 0.45f) + 0.8f * sub + crackle);
    }
    normalize(s, 0.9f);
    return s;
}

// Two seconds of low-passed noise that loops without a seam (the tail is folded in).
std::vector<float> looped_noise(std::uint32_t seed, float cutoff_hz) {
    const std::size_t loop = frames_for(2.0);
    std::vector<float> noise(loop + frames_for(0.1));
    Noise n(seed);
    OnePole lp;
    for (float& v : noise) v = lp.low(n.next(), cutoff_hz);
    return fold_loop(std::move(noise), loop);
}

// Blade whoosh and motor hum. Periodic parts complete whole cycles in the
// loop; the noise is folded.
std::vector<float> fan() {
    std::vector<float> s = looped_noise(71, 900.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float blades = 0.75f + 0.25f * std::sin(kTwoPi * 12.0f * t);  // 24 beats per loop
        const float hum = 0.04f * std::sin(kTwoPi * 60.0f * t) + 0.015f * std::sin(kTwoPi * 120.0f * t);
        s[i] = s[i] * blades + hum;
    }
    normalize(s, 0.35f);
    return s;
}

std::vector<float> door() {
    std::vector<float> s(frames_for(1.0));
    Noise n(79);
    Filter body;
    OnePole lp;
    float phase = 1.0f;
    const float creak_end = 0.75f, thud_at = 0.8f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The creak: a stick-slip pulse train whose rate wobbles, rung
        // through a wooden resonance.
        float pulse = 0.0f;
        if (t < creak_end) {
            phase += (90.0f + 60.0f * std::sin(kTwoPi * 1.7f * t) + 10.0f * n.next()) / kRate;
            if (phase >= 1.0f) {
                phase -= 1.0f;
                pulse = 1.0f;
            }
        }
        body.run(pulse, 1200.0f, 6.0f);
        const float creak_env = t < creak_end ? std::min(1.0f, t / 0.05f) * std::min(1.0f, (creak_end - t) / 0.05f) : 0.0f;
        float thud = 0.0f;
        if (t >= thud_at) {
            const float u = t - thud_at;
            thud = (std::sin(kTwoPi * 70.0f * u) + 0.8f * lp.low(n.next(), 500.0f)) * attack_decay(u, 0.002f, 0.05f);
        }
        s[i] = body.band * creak_env + 0.25f * thud;
    }
    normalize(s, 0.6f);
    return s;
}

// One mechanical click at time `at`, of loudness `gain`.
void add_click(std::vector<float>& s, float at, float gain, std::uint32_t seed) {
    Noise n(seed);
    Filter f;
    const std::size_t start = frames_for(at);
    for (std::size_t i = start; i < s.size() && i < start + frames_for(0.05); ++i) {
        const float u = static_cast<float>(i - start) / kRate;
        f.run(n.next(), 3500.0f, 3.0f);
        s[i] += gain * (f.band * std::exp(-u / 0.006f) + 0.5f * std::sin(kTwoPi * 900.0f * u) * std::exp(-u / 0.01f));
    }
}

std::vector<float> lever() {
    std::vector<float> s(frames_for(0.3));
    add_click(s, 0.0f, 1.0f, 83);
    for (float at : {0.04f, 0.07f, 0.10f}) add_click(s, at, 0.3f, 89);  // the ratchet
    add_click(s, 0.14f, 0.9f, 97);
    normalize(s, 0.6f);
    return s;
}

std::vector<float> lift() {
    std::vector<float> s = looped_noise(101, 400.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float motor = 0.0f;
        for (int k = 1; k <= 6; ++k) motor += std::sin(kTwoPi * 100.0f * k * t) / k;
        const float sway = 1.0f + 0.1f * std::sin(kTwoPi * 2.0f * t);
        const float whine = 0.05f * std::sin(kTwoPi * 800.0f * t);
        s[i] = 0.5f * motor * sway + whine + 0.6f * s[i];
    }
    normalize(s, 0.35f);
    return s;
}

std::vector<float> fireball() {
    std::vector<float> s(frames_for(0.9));
    Noise n(103);
    Filter whoosh;
    OnePole roar;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = t < 0.15f ? (t / 0.15f) * (t / 0.15f) : std::exp(-(t - 0.15f) / 0.25f);
        whoosh.run(n.next(), 400.0f + 1400.0f * std::sin(kPi * std::min(1.0f, t / 0.9f)), 1.5f);
        const float crackle = n.unit() < 0.003f ? n.next() : 0.0f;
        s[i] = env * (whoosh.band + 0.8f * roar.low(n.next(), 300.0f) * 3.0f) + 0.5f * crackle * env;
    }
    normalize(s, 0.6f);
    return s;
}

std::vector<float> hurt() {
    const float length = 0.32f;
    std::vector<float> s(frames_for(length));
    Filter f1, f2;
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += (320.0f - 150.0f * t / length) / kRate;
        phase -= std::floor(phase);
        const float saw = 2.0f * phase - 1.0f;
        // Two vowel formants make it read as a voice.
        f1.run(saw, 800.0f, 3.0f);
        f2.run(saw, 1500.0f, 4.0f);
        s[i] = (f1.band + 0.6f * f2.band) * attack_decay(t, 0.01f, 0.1f);
    }
    normalize(s, 0.55f);
    return s;
}

std::vector<float> death() {
    std::vector<float> s(frames_for(1.3));
    struct Note { int midi; float start, length; };
    const Note notes[] = {{67, 0.0f, 0.3f}, {64, 0.3f, 0.3f}, {60, 0.6f, 0.7f}};
    for (const Note& note : notes) {
        float phase = 0;
        const std::size_t start = frames_for(note.start);
        const std::size_t count = frames_for(note.length);
        for (std::size_t k = 0; k < count && start + k < s.size(); ++k) {
            const float u = static_cast<float>(k) / kRate;
            const float vibrato = 1.0f + 0.015f * std::sin(kTwoPi * 5.0f * u) * std::min(1.0f, u / 0.2f);
            phase += kTwoPi * midi_hz(note.midi) * vibrato / kRate;
            const float tone = std::sin(phase) + 0.33f * std::sin(3 * phase) + 0.2f * std::sin(5 * phase);
            const float release = std::min(1.0f, (note.length - u) / 0.03f);
            s[start + k] += tone * attack_decay(u, 0.01f, note.length * 0.8f) * release;
        }
    }
    normalize(s, 0.5f);
    return s;
}

std::vector<float> button() {
    std::vector<float> s(frames_for(0.09));
    Noise n(107);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        f.run(n.next(), 6000.0f, 0.7f);
        s[i] = std::sin(kTwoPi * 1800.0f * t) * std::exp(-t / 0.012f) + 0.5f * f.high * std::exp(-t / 0.003f);
    }
    normalize(s, 0.45f);
    return s;
}

// Four bars at 120 beats per minute over C, Am, F, G, in stereo. Notes are
// written modulo the loop length, so the tails of the last bar ring on into
// the first and the loop has no seam.
std::vector<float> music() {
    constexpr float kBeat = 0.5f;
    const std::size_t loop = frames_for(16 * kBeat);
    std::vector<float> s(loop * 2);

    auto add_note = [&](int midi, float start, float length, float gain, float pan, int overtones, float tau) {
        const float hz = midi_hz(midi);
        const float left = gain * std::sqrt(0.5f * (1.0f - pan)), right = gain * std::sqrt(0.5f * (1.0f + pan));
        const std::size_t first = frames_for(start), count = frames_for(length);
        for (std::size_t k = 0; k < count; ++k) {
            const float u = static_cast<float>(k) / kRate;
            const float ph = kTwoPi * hz * u;
            float tone = std::sin(ph);
            if (overtones > 0) tone += 0.3f * std::sin(2 * ph);
            if (overtones > 1) tone += 0.11f * std::sin(3 * ph);
            const float env = attack_decay(u, 0.008f, tau) * std::min(1.0f, (length - u) / 0.02f);
            const std::size_t f = (first + k) % loop;
            s[2 * f] += tone * env * left;
            s[2 * f + 1] += tone * env * right;
        }
    };

    const int roots[4] = {48, 45, 41, 43};                       // C3, A2, F2, G2
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int melody[4][8] = {{76, 79, 84, 79, 76, 74, 72, -1},
                              {72, 76, 81, 79, 76, -1, 74, 72},
                              {69, 72, 77, 76, 74, 72, 69, -1},
                              {71, 74, 79, 77, 74, 71, 74, -1}};
    for (int bar = 0; bar < 4; ++bar) {
        const float bar_start = bar * 4 * kBeat;
        for (int beat = 0; beat < 4; ++beat) {
            const int note = roots[bar] + (beat % 2 ? 12 : 0);
            add_note(note, bar_start + beat * kBeat, 0.45f, 0.5f, 0.0f, 1, 0.25f);
        }
        for (int c = 0; c < 3; ++c) {
            add_note(chords[bar][c], bar_start, 4 * kBeat + 0.3f, 0.08f, -0.5f + 0.5f * c, 0, 1.2f);
        }
        for (int e = 0; e < 8; ++e) {
            if (melody[bar][e] < 0) continue;
            add_note(melody[bar][e], bar_start + e * kBeat / 2, 0.6f, 0.35f, 0.3f, 2, 0.3f);
        }
    }
    normalize(s, 0.5f);
    return s;
}

// ---------------------------------------------------------------- table

struct Recipe {
    GeneratedSoundInfo info;
    int channels;
    std::vector<float> (*make)();
};

constexpr Recipe kRecipes[] = {
    {{"step_stone", false}, 1, step_stone}, {{"step_grass", false}, 1, step_grass},
    {{"jump", false}, 1, jump},             {{"land", false}, 1, land},
    {{"sword_swing", false}, 1, sword_swing}, {{"hit", false}, 1, hit},
    {{"coin", false}, 1, coin},             {{"explosion", false}, 1, explosion},
    {{"fan", true}, 1, fan},                {{"door", false}, 1, door},
    {{"lever", false}, 1, lever},           {{"lift", true}, 1, lift},
    {{"fireball", false}, 1, fireball},     {{"hurt", false}, 1, hurt},
    {{"death", false}, 1, death},           {{"button", false}, 1, button},
    {{"music", true}, 2, music},
};
constexpr std::size_t kRecipeCount = std::size(kRecipes);

constexpr std::array<GeneratedSoundInfo, kRecipeCount> make_infos() {
    std::array<GeneratedSoundInfo, kRecipeCount> infos{};
    for (std::size_t i = 0; i < kRecipeCount; ++i) infos[i] = kRecipes[i].info;
    return infos;
}
constexpr std::array<GeneratedSoundInfo, kRecipeCount> kInfos = make_infos();

int recipe_index(std::string_view name) {
    for (std::size_t i = 0; i < kRecipeCount; ++i) {
        if (kRecipes[i].info.name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

std::span<const GeneratedSoundInfo> generated_sounds() { return kInfos; }

AudioClipPtr generated_clip_shared(std::string_view name) {
    const int i = recipe_index(name);
    if (i < 0) return nullptr;
    // Made on first use; kept until exit so raw pointers stay valid.
    static std::array<AudioClipPtr, kRecipeCount> clips;
    static std::array<std::once_flag, kRecipeCount> made;
    std::call_once(made[i], [i] {
        const Recipe& r = kRecipes[i];
        std::vector<float> samples = r.make();
        if (!r.info.loopable) fade_edges(samples, r.channels);
        clips[i] = AudioClip::create(std::string(r.info.name), r.channels, kRate, std::move(samples));
    });
    return clips[i];
}

const AudioClip* generated_clip(std::string_view name) { return generated_clip_shared(name).get(); }

}  // namespace afus
