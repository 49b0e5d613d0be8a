// The audio module, for game code and the app: include this header or any
// one header it lists.
//
//   AudioSource, AudioListener   the components (audio_source.h)
//   AudioSystem                  a world's sound: clips, listener, voices (audio_system.h)
//   AudioEngine                  the app's mixer and output device (audio_engine.h)
//   AudioMixer                   voices, volumes, the final mix (audio_mixer.h)
//   AudioClip, AudioClipLibrary  decoded clips and the references that name them
//   generated_clip               the placeholder sounds made from content/sounds recipes
//
// Include policy: outside the module, only the headers listed above.
// audio_backend.h, sound_synth.h and sound_recipe.h are the module's
// machinery (its own tests may include them). SDL, stb_vorbis and
// nlohmann-json appear only in the module's .cpp files. Inside the module a
// file includes exactly the headers it uses, never this one.
//
// Names: C++ members are snake_case (`play_on_start`, `spatial_blend`);
// scene files keep their own spelling ("playOnStart", "spatialBlend"),
// given in AudioSource::describe.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_library.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/generated_sounds.h"
