// MusicLoader: a scene's music follows the stored choice every frame: its
// object is shown exactly while "MusicEnabled" is 1, at "MusicVolume".
//
// Place it on an object other than the music's own: hiding the music object
// would otherwise stop this component too, and the music could never come back.
//
// MusicLoader, in order:
//   settings   musicSource
//   phases     update (reads the store from memory; no allocation)
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class MusicLoader : public Component {
    AFUS_COMPONENT(MusicLoader, Component)
    static void describe(Describe<MusicLoader>& d);

    // ---- settings
    Ref<AudioSource> musicSource;

    // ---- phases
    void update() override;
};

}  // namespace afus
