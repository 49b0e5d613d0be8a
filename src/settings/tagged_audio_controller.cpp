#include "settings/tagged_audio_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(TaggedAudioController)

void TaggedAudioController::describe(Describe<TaggedAudioController>& d) {
    AFUS_FIELD(d, targetTag);
    AFUS_FIELD(d, audioEnabled);
    AFUS_FIELD(d, linkedToggle);
    d.method("SetAudioEnabled", &TaggedAudioController::SetAudioEnabled)
        .method("ApplyAudioSetting", &TaggedAudioController::ApplyAudioSetting);
}

void TaggedAudioController::start() {
    audioEnabled =
        prefs().get_int(progress_keys::tag_audio_enabled, progress_keys::tag_audio_enabled_default) == 1;
    Toggle* toggle = linkedToggle.get();
    if (!toggle) return;
    toggle->set_is_on(audioEnabled);
    const Ref<TaggedAudioController> self(this);
    toggle_listener_ = toggle->on_value_changed.add_listener([self](const Value& v) {
        if (TaggedAudioController* c = self.get()) c->SetAudioEnabled(v.as_bool());
    });
}

void TaggedAudioController::late_update() {
    // Without a toggle of its own, a scene's controller follows the store, so
    // it hears the choice made on a settings panel (a second controller) the
    // frame it is made, instead of putting the sources back at its start value.
    if (!linkedToggle)
        audioEnabled =
            prefs().get_int(progress_keys::tag_audio_enabled, progress_keys::tag_audio_enabled_default) == 1;
    ApplyAudioSetting(audioEnabled);
}

void TaggedAudioController::on_destroy() {
    if (Toggle* toggle = linkedToggle.get(); toggle && toggle_listener_)
        toggle->on_value_changed.remove_listener(toggle_listener_);
    toggle_listener_ = 0;
}

void TaggedAudioController::SetAudioEnabled(bool enabled) {
    audioEnabled = enabled;
    prefs().set_int(progress_keys::tag_audio_enabled, enabled ? 1 : 0);
    progress_keys::flush_progress();
}

void TaggedAudioController::ApplyAudioSetting(bool enabled) {
    tagged_.clear();
    world().find_all_with_tag(targetTag, tagged_);
    for (Object* o : tagged_)
        if (AudioSource* source = o->get_component<AudioSource>()) source->set_enabled(enabled);
}

}  // namespace afus
