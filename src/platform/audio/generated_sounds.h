// Placeholder sounds made by the synthesiser (sound_synth.h), so every scene
// has something to play before (or without) recorded assets. Each is a
// recipe, content/sounds/NAME.sound.json (sound_recipe.h), read when the
// list is first asked for; a bad recipe is one error line and its sound is
// missing. A clip is made on first use and kept for the life of the
// program; all are 48 kHz.
//
// The game's names: step_stone, step_grass, jump, land, sword_swing, hit,
// coin, explosion, fan (loops), door, lever, lift (loops), fireball, hurt,
// death, button, music (loops, stereo; a short melody).
#pragma once

#include <span>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace afus {

struct GeneratedSoundInfo {
    std::string_view name;
    bool loopable;  // starts where it ends: plays as a seamless loop
};

// The recipes of the current content folder, by name.
std::span<const GeneratedSoundInfo> generated_sounds();
// nullptr for an unknown name. The clip lives until the program ends.
const AudioClip* generated_clip(std::string_view name);
// The same clip, shared for the mixer; nullptr for an unknown name.
AudioClipPtr generated_clip_shared(std::string_view name);

}  // namespace afus
