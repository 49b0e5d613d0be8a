// Sound recipes as data: content/sounds/NAME.sound.json (comments allowed).
//
//   { "seconds": 0.4,            // length; a loop's length
//     "channels": 1,             // 1, or 2 for stereo (layers then pan)
//     "peak": 0.45,              // the loudest sample after normalising
//     "drive": 2,                // optional: tanh(drive x mix), a soft clip
//     "loop": "crossfade",       // optional: "crossfade" (with "overlap",
//                                // seconds, 0.1) or "wrap"; absent: one-off
//     "layers": [ LAYER, ... ] }
//
//   LAYER: { "source": "sine" | "saw" | "pulses" | "noise" | "dust",
//     "frequency": 988 | { "note": 67 } | SWEEP,   // Hz
//     "harmonics": [1, 0, 0.25],   // sine: level of each multiple of the tone
//     "vibrato": { "hz": 5, "depth": 0.015, "fade_in": 0.2 },  // depth: a ratio
//     "wobble": { "hz": 1.7, "depth": 60 },   // Hz added
//     "jitter": 10,                // Hz of random wander
//     "seed": 11, "density": 96,   // noise seed; dust impulses a second
//     "grain": { "every": 0.004, "min": 0.3 },
//     "filter": { "type": "low" | "band" | "high" | "one_pole", "cutoff": 2200 | SWEEP, "q": 1.2 },
//     "envelope": { "attack": 0.001, "attack_power": 1, "hold": 0, "decay": 0.018,
//                   "fade": 0, "arch": 0 },
//     "tremolo": { "hz": 12, "depth": 0.25, "base": 0.75 },
//     "gain": 1, "pan": 0, "start": 0 | [0, 0.04], "length": 0.05,
//     "notes": [[midi, start, length], ...] }   // one pass per note
//
//   SWEEP: { "curve": "linear" | "exponential" | "glide" | "arch" | "step",
//            "from": 260, "to": 640, "tau": 0.04 (glide), "at": 0.08 (step) }
//
// Every field but "source" (in a layer) is optional; the defaults are those
// of sound_synth.h. Unknown fields are errors, so a typo never goes unheard.
#pragma once

#include <optional>
#include <string>

#include "platform/audio/sound_synth.h"

namespace afus {

// On failure returns nothing and sets `error` to one line naming `label`
// (the file) and the field: `sounds/coin.sound.json: layers[1].filter.q:
// expected a number, got "high"`.
std::optional<SoundRecipe> parse_sound_recipe(const std::string& text, const std::string& label, std::string& error);

}  // namespace afus
