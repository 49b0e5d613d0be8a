/*
 * Connects the music toggle and volume slider to the music source and the store. start fills the
 * controls from the store and then attaches listeners that lead to OnToggleChanged and
 * OnVolumeChanged. A toggle is flushed at once, while a volume change only marks volume_pending_,
 * and update flushes it after the slider has rested for volume_flush_delay. Disabling or
 * destroying the component flushes what is still pending.
 */
#include "settings/sound_settings.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SoundSettings)

void SoundSettings::describe(Describe<SoundSettings>& d) {
    AFUS_FIELD(d, musicSource);
    AFUS_FIELD(d, musicToggle);
    AFUS_FIELD(d, volumeSlider);
    d.method("OnToggleChanged", &SoundSettings::OnToggleChanged)
        .method("OnVolumeChanged", &SoundSettings::OnVolumeChanged);
}

void SoundSettings::start() {
    const bool enabled = prefs().get_int(progress_keys::music_enabled, progress_keys::music_enabled_default) == 1;
    const float volume = prefs().get_float(progress_keys::music_volume, progress_keys::music_volume_default);
    if (Toggle* toggle = musicToggle.get()) toggle->set_is_on(enabled);
    if (Slider* slider = volumeSlider.get()) slider->set_value(volume);
    // Set directly, because the listeners are not attached yet and the controls' new values would
    // not reach the source through them.
    if (AudioSource* source = musicSource.get()) {
        source->object().set_active(enabled);
        source->volume = volume;
    }
    // Only now: setting the controls above must not write the store. The
    // listeners hold a handle, not a pointer, in case the controls outlive us.
    const Ref<SoundSettings> self(this);
    if (Toggle* toggle = musicToggle.get())
        toggle_listener_ = toggle->on_value_changed.add_listener([self](const Value& v) {
            if (SoundSettings* s = self.get()) s->OnToggleChanged(v.as_bool());
        });
    if (Slider* slider = volumeSlider.get())
        slider_listener_ = slider->on_value_changed.add_listener([self](const Value& v) {
            if (SoundSettings* s = self.get()) s->OnVolumeChanged(v.as_float());
        });
}

void SoundSettings::update() {
    // Each change restarts the wait: after changes at 10.0 and 10.2 seconds, the delay counts from
    // 10.2, so one drag does not flush at every step. Unscaled time keeps this working at time
    // scale 0.
    if (volume_pending_ && world().time().unscaled_time - volume_changed_at_ >= volume_flush_delay)
        flush_pending_volume();
}

void SoundSettings::on_disable() { flush_pending_volume(); }

void SoundSettings::on_destroy() {
    flush_pending_volume();
    // The listener ids are 0 until start has attached them, so a component destroyed before that
    // removes nothing.
    if (Toggle* toggle = musicToggle.get(); toggle && toggle_listener_)
        toggle->on_value_changed.remove_listener(toggle_listener_);
    if (Slider* slider = volumeSlider.get(); slider && slider_listener_)
        slider->on_value_changed.remove_listener(slider_listener_);
    toggle_listener_ = slider_listener_ = 0;
}

void SoundSettings::OnToggleChanged(bool isOn) {
    if (AudioSource* source = musicSource.get()) source->object().set_active(isOn);
    prefs().set_int(progress_keys::music_enabled, isOn ? 1 : 0);
    progress_keys::flush_progress();
    volume_pending_ = false;  // that flush carried any pending volume too
}

void SoundSettings::OnVolumeChanged(float volume) {
    if (AudioSource* source = musicSource.get()) source->volume = volume;
    // Written to the store right away and only the flush is delayed, so a MusicLoader reading the
    // store picks up the new volume during the drag.
    prefs().set_float(progress_keys::music_volume, volume);
    volume_pending_ = true;
    volume_changed_at_ = world().time().unscaled_time;
}

void SoundSettings::flush_pending_volume() {
    if (!volume_pending_) return;
    // Cleared so that on_destroy, coming after on_disable, finds nothing pending and does not
    // flush a second time.
    volume_pending_ = false;
    progress_keys::flush_progress();
}

}  // namespace afus
