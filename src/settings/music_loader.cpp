/*
 * Copies the stored music switch and volume onto musicSource every frame.
 */
#include "settings/music_loader.h"

#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(MusicLoader)

void MusicLoader::describe(Describe<MusicLoader>& d) { AFUS_FIELD(d, musicSource); }

void MusicLoader::update() {
    const bool enabled = prefs().get_int(progress_keys::music_enabled, progress_keys::music_enabled_default) == 1;
    const float volume = prefs().get_float(progress_keys::music_volume, progress_keys::music_volume_default);
    AudioSource* source = musicSource.get();
    if (!source) return;
    source->object().set_active(enabled);
    // Set while the music is hidden too, so it already has the current volume when its object is
    // shown again.
    source->volume = volume;
}

}  // namespace afus
