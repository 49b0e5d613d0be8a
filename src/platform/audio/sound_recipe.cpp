// Reading sound recipes: JSON into SoundRecipe, every bad value one located error.
#include "platform/audio/sound_recipe.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

namespace afus {

namespace {

using Json = nlohmann::json;

// A refusal carries the field's path ("layers[2].filter.q") and the reason.
struct Refusal {
    std::string where, why;
};

// The value as JSON text for an error message, at most 40 bytes long: longer text keeps its first
// 37 and gains three dots, so a misplaced array can't flood the log.
std::string shown(const Json& v) {
    std::string text = v.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Leaves the whole parse at once; parse_sound_recipe catches the Refusal. Being noreturn, it lets
// choice end on a refusal with no return value.
[[noreturn]] void refuse(const std::string& where, const std::string& why) { throw Refusal{where, why}; }

// The empty parent is the recipe's top level, so "peak" stays "peak" while "layers[0]" and "gain"
// become "layers[0].gain".
std::string field_path(const std::string& parent, std::string_view key) {
    return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

// Every nested object passes through here before its fields are read. A new field must be added to
// the caller's `known` list as well as to the reading code, or recipes using it are refused.
const Json& object_at(const Json& v, const std::string& where, std::initializer_list<std::string_view> known) {
    if (!v.is_object()) refuse(where, "expected an object, got " + shown(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found = found || it.key() == k;
        if (!found) refuse(field_path(where, it.key()), "unknown field");
    }
    return v;
}

std::string limit_text(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// The range is tested on the double, before narrowing, so a value too large for a float is refused
// instead of becoming infinite. `lo` and `hi` also appear in the message.
float number(const Json& v, const std::string& where, float lo, float hi) {
    if (!v.is_number()) refuse(where, "expected a number, got " + shown(v));
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
        refuse(where, "expected a number in " + limit_text(lo) + ".." + limit_text(hi) + ", got " + shown(v));
    return static_cast<float>(d);
}

// Optional fields: read into `out` when present.
void read_number(const Json& o, const char* key, const std::string& parent, float& out, float lo, float hi) {
    // An absent key leaves `out` alone, so the default already in the struct stands. A present key
    // of the wrong type, null included, is still refused by number.
    if (auto it = o.find(key); it != o.end()) out = number(*it, field_path(parent, key), lo, hi);
}

// Maps a name to its enum value, matching case exactly. The list of names gathered on the way is
// used only in the refusal, so the message can't drift from what is accepted; a non-string matches
// nothing and ends there too.
template <class E>
E choice(const Json& v, const std::string& where, std::initializer_list<std::pair<std::string_view, E>> names) {
    std::string list;
    for (const auto& [name, value] : names) {
        if (v.is_string() && v.get<std::string>() == name) return value;
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    refuse(where, "expected one of " + list + ", got " + shown(v));
}

constexpr float kBig = 1e6f;  // Hz, seconds, gains: anything a recipe means is far below
// A ceiling of 20,000 Hz, not a kilohertz factor. It bounds tones, cutoffs and modulation rates,
// and also the Hz amounts of wobble and jitter.
constexpr float kHz = 20000.0f;

// Equal temperament around MIDI note 69 at 440 Hz, twelve notes to a doubling: 81 gives 880, 57
// gives 220 and 67 about 392.
float note_hz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// Reads the three spellings of a value that may move: a plain number, a note or a curve. `lo` and
// `hi` bound the number and both curve ends. A note needs no such check, as 0..127 spans about 8
// to 12,544 Hz, inside the limits of both callers.
Sweep sweep(const Json& v, const std::string& where, float lo, float hi) {
    Sweep s;
    if (v.is_number()) {
        // With both ends equal the curve doesn't matter: each formula in Sweep::at then yields
        // this same value.
        s.from = s.to = number(v, where, lo, hi);
        return s;
    }
    if (!v.is_object()) refuse(where, "expected a number, { \"note\": ... } or a sweep, got " + shown(v));
    object_at(v, where, {"curve", "from", "to", "tau", "at", "note"});
    if (auto note = v.find("note"); note != v.end()) {
        // The object must hold exactly one key, so a note mixed with "from" or "curve" is an error
        // rather than one silently winning.
        if (v.size() != 1) refuse(where, "a note stands alone (no curve)");
        s.from = s.to = note_hz(number(*note, field_path(where, "note"), 0, 127));
        return s;
    }
    // The presence check has to come before v["curve"]: on a const Json, operator[] with an absent
    // key is undefined behaviour. The same holds for the other required fields below.
    if (!v.contains("curve")) refuse(field_path(where, "curve"), "missing (linear, exponential, glide, arch or step)");
    s.curve = choice<Sweep::Curve>(v["curve"], field_path(where, "curve"),
                                   {{"linear", Sweep::Curve::Linear},
                                    {"exponential", Sweep::Curve::Exponential},
                                    {"glide", Sweep::Curve::Glide},
                                    {"arch", Sweep::Curve::Arch},
                                    {"step", Sweep::Curve::Step}});
    for (const char* key : {"from", "to"})
        if (!v.contains(key)) refuse(field_path(where, key), "missing");
    s.from = number(v["from"], field_path(where, "from"), lo, hi);
    s.to = number(v["to"], field_path(where, "to"), lo, hi);
    read_number(v, "tau", where, s.tau, 1e-4f, kBig);
    if (s.curve == Sweep::Curve::Step) {
        if (!v.contains("at")) refuse(field_path(where, "at"), "missing (the time of the step)");
        s.at_time = number(v["at"], field_path(where, "at"), 0, kBig);
    }
    // The curve multiplies by powers of to / from, which has no meaning at or below zero. The
    // range check alone doesn't catch this, since frequencies may be 0. The whole sweep is named
    // because either end may be the cause.
    if (s.curve == Sweep::Curve::Exponential && (s.from <= 0 || s.to <= 0))
        refuse(where, "an exponential sweep needs from and to above 0");
    return s;
}

// Reads one layer over the defaults of Layer. "notes" is accepted as a known key here but read by
// add_layers, which calls this first and then makes the copies.
Layer layer(const Json& v, const std::string& where) {
    object_at(v, where,
              {"source", "frequency", "harmonics", "vibrato", "wobble", "jitter", "seed", "density", "grain", "filter",
               "envelope", "tremolo", "gain", "pan", "start", "length", "notes"});
    Layer l;
    if (!v.contains("source")) refuse(field_path(where, "source"), "missing (sine, saw, pulses, noise or dust)");
    l.source = choice<Layer::Source>(v["source"], field_path(where, "source"),
                                     {{"sine", Layer::Source::Sine},
                                      {"saw", Layer::Source::Saw},
                                      {"pulses", Layer::Source::Pulses},
                                      {"noise", Layer::Source::Noise},
                                      {"dust", Layer::Source::Dust}});
    if (auto f = v.find("frequency"); f != v.end()) l.frequency = sweep(*f, field_path(where, "frequency"), 0, kHz);
    // Entry i is the level of the multiple i + 1 of the tone, so [1, 0, 0.25] is the tone plus a
    // quarter of its third multiple. Each non-zero level costs one sine per sample in
    // render_layer, which the cap of 32 bounds.
    if (auto h = v.find("harmonics"); h != v.end()) {
        const std::string at = field_path(where, "harmonics");
        if (!h->is_array() || h->empty() || h->size() > 32)
            refuse(at, "expected a list of 1 to 32 levels, got " + shown(*h));
        // The given list replaces the default one; without the clear its levels would be appended
        // and land on higher multiples.
        l.harmonics.clear();
        for (std::size_t i = 0; i < h->size(); ++i)
            l.harmonics.push_back(number((*h)[i], at + "[" + std::to_string(i) + "]", -kBig, kBig));
    }
    if (auto m = v.find("vibrato"); m != v.end()) {
        const std::string at = field_path(where, "vibrato");
        object_at(*m, at, {"hz", "depth", "fade_in"});
        read_number(*m, "hz", at, l.vibrato_hz, 0, kHz);
        read_number(*m, "depth", at, l.vibrato_depth, -1, 1);
        read_number(*m, "fade_in", at, l.vibrato_fade_in, 0, kBig);
    }
    if (auto m = v.find("wobble"); m != v.end()) {
        const std::string at = field_path(where, "wobble");
        object_at(*m, at, {"hz", "depth"});
        read_number(*m, "hz", at, l.wobble_hz, 0, kHz);
        read_number(*m, "depth", at, l.wobble_depth, -kHz, kHz);
    }
    read_number(v, "jitter", where, l.jitter, 0, kHz);
    // Zero is refused because xorshift can't leave it. The upper limit is the largest 32-bit
    // value. An unsigned number too big for int64 turns negative in the conversion and fails the
    // first comparison; 11.0 fails as a non-integer.
    if (auto s = v.find("seed"); s != v.end()) {
        if (!s->is_number_integer() || s->get<std::int64_t>() < 1 || s->get<std::int64_t>() > 0xFFFFFFFFll)
            refuse(field_path(where, "seed"), "expected a whole number 1..4294967295, got " + shown(*s));
        l.seed = static_cast<std::uint32_t>(s->get<std::int64_t>());
    }
    // The renderer uses density / kSynthRate as the chance of an impulse per sample, so the rate
    // itself is the largest density that makes sense.
    read_number(v, "density", where, l.density, 0, kSynthRate);
    if (auto g = v.find("grain"); g != v.end()) {
        const std::string at = field_path(where, "grain");
        object_at(*g, at, {"every", "min"});
        // Grains are switched on by a positive interval, so "min" on its own would have no effect;
        // the interval is therefore required and kept above zero.
        if (!g->contains("every")) refuse(field_path(at, "every"), "missing");
        l.grain_every = number((*g)["every"], field_path(at, "every"), 1e-4f, kBig);
        read_number(*g, "min", at, l.grain_min, 0, 1);
    }
    if (auto f = v.find("filter"); f != v.end()) {
        const std::string at = field_path(where, "filter");
        object_at(*f, at, {"type", "cutoff", "q"});
        for (const char* key : {"type", "cutoff"})
            if (!f->contains(key)) refuse(field_path(at, key), "missing");
        l.filter.kind = choice<Filter::Kind>((*f)["type"], field_path(at, "type"),
                                             {{"low", Filter::Kind::Low},
                                              {"band", Filter::Kind::Band},
                                              {"high", Filter::Kind::High},
                                              {"one_pole", Filter::Kind::OnePoleLow}});
        // The cutoff may sweep like a frequency but starts at 1 Hz, not 0. The lower limit on q
        // below matters because the state-variable filter divides by it.
        l.filter.cutoff = sweep((*f)["cutoff"], field_path(at, "cutoff"), 1, kHz);
        read_number(*f, "q", at, l.filter.q, 0.05f, 100);
    }
    if (auto e = v.find("envelope"); e != v.end()) {
        const std::string at = field_path(where, "envelope");
        object_at(*e, at, {"attack", "attack_power", "hold", "decay", "fade", "arch"});
        read_number(*e, "attack", at, l.envelope.attack, 0, kBig);
        read_number(*e, "attack_power", at, l.envelope.attack_power, 0.1f, 10);
        read_number(*e, "hold", at, l.envelope.hold, 0, kBig);
        read_number(*e, "decay", at, l.envelope.decay, 0, kBig);
        read_number(*e, "fade", at, l.envelope.fade, 0, kBig);
        read_number(*e, "arch", at, l.envelope.arch, 0, 10);
    }
    if (auto t = v.find("tremolo"); t != v.end()) {
        const std::string at = field_path(where, "tremolo");
        object_at(*t, at, {"hz", "depth", "base"});
        read_number(*t, "hz", at, l.tremolo_hz, 0, kHz);
        read_number(*t, "depth", at, l.tremolo_depth, -kBig, kBig);
        // Must stay between the two reads: it needs the depth just read, and an explicit base must
        // be able to replace it. Depth 0.25 gives base 0.75, so the level swings between 0.5 and
        // 1.
        l.tremolo_base = 1.0f - l.tremolo_depth;  // a plain tremolo peaks at 1
        read_number(*t, "base", at, l.tremolo_base, -kBig, kBig);
    }
    read_number(v, "gain", where, l.gain, -kBig, kBig);
    read_number(v, "pan", where, l.pan, -1, 1);
    // Each start becomes a separate full pass of the layer in render_sound. The default list is
    // cleared first, or its entries would sound as well; an empty list is refused because the
    // layer would never play.
    if (auto s = v.find("start"); s != v.end()) {
        const std::string at = field_path(where, "start");
        l.starts.clear();
        if (s->is_array()) {
            if (s->empty()) refuse(at, "expected a time or a list of times, got []");
            for (std::size_t i = 0; i < s->size(); ++i)
                l.starts.push_back(number((*s)[i], at + "[" + std::to_string(i) + "]", 0, kBig));
        } else {
            l.starts.push_back(number(*s, at, 0, kBig));
        }
    }
    read_number(v, "length", where, l.length, 0, kBig);
    return l;
}

// A layer with "notes" is one pass per note: its frequency, start and length.
void add_layers(const Json& v, const std::string& where, std::vector<Layer>& out) {
    // The layer is parsed in full even when it has notes, so its shared fields are checked once
    // and each note starts from a valid copy.
    Layer base = layer(v, where);
    auto notes = v.find("notes");
    if (notes == v.end()) {
        out.push_back(std::move(base));
        return;
    }
    const std::string at = field_path(where, "notes");
    // Tests the JSON rather than `base`, where a value that was given can't be told from a
    // default.
    if (v.contains("frequency") || v.contains("start") || v.contains("length"))
        refuse(at, "notes give the frequency, start and length; the layer cannot give them too");
    if (!notes->is_array() || notes->empty())
        refuse(at, "expected a list of [midi, start, length], got " + shown(*notes));
    for (std::size_t i = 0; i < notes->size(); ++i) {
        const std::string item = at + "[" + std::to_string(i) + "]";
        const Json& n = (*notes)[i];
        if (!n.is_array() || n.size() != 3) refuse(item, "expected [midi, start, length], got " + shown(n));
        // All notes share the timbre, envelope and seed of the base, so noise in them repeats
        // exactly from note to note.
        Layer note = base;
        // For [67, 0.5, 0.2] the copy plays about 392 Hz from 0.5 s for 0.2 s. The length can't be
        // 0 here, since render_layer takes 0 as lasting to the end of the sound.
        note.frequency.from = note.frequency.to = note_hz(number(n[0], item + "[0]", 0, 127));
        note.starts = {number(n[1], item + "[1]", 0, kBig)};
        note.length = number(n[2], item + "[2]", 1e-4f, kBig);
        out.push_back(std::move(note));
    }
}

// Reads the top level, with the empty path as parent. The order counts: "seconds" and "loop" must
// be known before "overlap" can be checked against them.
SoundRecipe recipe(const Json& v) {
    object_at(v, "", {"seconds", "channels", "peak", "drive", "loop", "overlap", "layers"});
    SoundRecipe r;
    if (!v.contains("seconds")) refuse("seconds", "missing");
    r.seconds = number(v["seconds"], "seconds", 0.01f, 60);
    if (auto c = v.find("channels"); c != v.end()) {
        // Json compares numbers by value across its numeric types, so 2.0 passes as 2 while the
        // string "2" and true are refused.
        if (!(*c == 1 || *c == 2)) refuse("channels", "expected 1 or 2, got " + shown(*c));
        r.channels = c->get<int>();
    }
    read_number(v, "peak", "", r.peak, 0.01f, 1);
    read_number(v, "drive", "", r.drive, 0, 100);
    if (auto l = v.find("loop"); l != v.end())
        r.loop = choice<SoundRecipe::Loop>(
            *l, "loop", {{"crossfade", SoundRecipe::Loop::Crossfade}, {"wrap", SoundRecipe::Loop::Wrap}});
    if (v.contains("overlap") && r.loop != SoundRecipe::Loop::Crossfade)
        refuse("overlap", "only a crossfade loop has an overlap");
    // The given overlap may not exceed the loop length, so the tail that fold_loop blends in is no
    // longer than the loop it lands on.
    read_number(v, "overlap", "", r.overlap, 0.001f, r.seconds);
    if (!v.contains("layers")) refuse("layers", "missing");
    const Json& layers = v["layers"];
    if (!layers.is_array() || layers.empty()) refuse("layers", "expected a list of layers, got " + shown(layers));
    // One JSON layer can add several entries to r.layers when it has notes, so positions there
    // need not match the index shown in error paths.
    for (std::size_t i = 0; i < layers.size(); ++i)
        add_layers(layers[i], "layers[" + std::to_string(i) + "]", r.layers);
    return r;
}

}  // namespace

// The one place where failures become text; the readers above just throw. Syntax errors are
// handled apart, because with exceptions off the parser returns a discarded value. `error` is
// written only on failure.
std::optional<SoundRecipe> parse_sound_recipe(const std::string& text, const std::string& label, std::string& error) {
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (root.is_discarded()) {
        error = label + ": not valid JSON";
        return std::nullopt;
    }
    try {
        return recipe(root);
    } catch (const Refusal& r) {
        // An empty path means the root itself was not an object; then the label is followed
        // directly by the reason.
        error = label + ": " + (r.where.empty() ? "" : r.where + ": ") + r.why;
    } catch (const Json::exception& e) {  // a number beyond what a field's type holds
        error = label + ": " + e.what();
    }
    return std::nullopt;
}

}  // namespace afus
