/*
 * Registers the component types of the settings folder by their C++ type, one call for each. A new
 * component needs its header included here as well as a line in the function. LanguageSettings has
 * no line because it is a class of static members, not a component.
 */
#include "settings/register.h"

#include "settings/apply_render_texture_quality.h"
#include "settings/bilingual_typing_from_button.h"
#include "settings/language.h"
#include "settings/music_loader.h"
#include "settings/quality_button_effect.h"
#include "settings/render_texture_quality_manager.h"
#include "settings/sound_settings.h"
#include "settings/sound_utilities.h"
#include "settings/tagged_audio_controller.h"

namespace afus {

void register_settings_components() {
    // Graphics quality.
    register_component<RenderTextureQualityManager>();
    register_component<ApplyRenderTextureQuality>();
    register_component<QualityButtonEffect>();
    // Goes with QualityButtonEffect: in a scene where no manager has filled Instance, those
    // buttons ignore the pointer.
    register_component<QualityButtonEffectManager>();
    // Audio settings and the level designers' sound tools.
    register_component<SoundSettings>();
    register_component<MusicLoader>();
    register_component<TaggedAudioController>();
    register_component<AudioFadeDown>();
    register_component<SoundClipPlayer>();
    register_component<PlaySoundAfterDelay>();
    register_component<musiccc>();
    // Language and typed messages.
    register_component<LanguageSelector>();
    register_component<LanguageChoiceDisplay>();
    register_component<BilingualTypingFromButton>();
}

}  // namespace afus
