// SoundSettings: the settings menu's music switch and volume slider. On start
// the controls show the stored choice ("MusicEnabled", "MusicVolume") and the
// music follows it; after that, the controls drive the music and the store.
//
// A choice is flushed to the device when it changes, so a phone app that is
// killed rather than closed keeps it: the switch at once, the volume once the
// slider has rested for volume_flush_delay real seconds (a drag changes it
// every frame, and each flush is a file write), or when the menu closes.
//
// SoundSettings, in order:
//   settings     musicSource, musicToggle, volumeSlider
//   phases       start (controls from the store, then subscribes), update (the
//                volume's flush), on_disable and on_destroy (a pending flush)
//   entry points OnToggleChanged(isOn), OnVolumeChanged(volume)
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace afus {

class SoundSettings : public Component {
    AFUS_COMPONENT(SoundSettings, Component)
    static void describe(Describe<SoundSettings>& d);

    // Real seconds the slider rests before its value is flushed.
    static constexpr double volume_flush_delay = 0.3;

    // ---- settings
    Ref<AudioSource> musicSource;  // its object is shown while the music is on
    Ref<Toggle> musicToggle;
    Ref<Slider> volumeSlider;      // 0..1

    // ---- phases
    void start() override;
    void update() override;
    void on_disable() override;
    void on_destroy() override;

    // ---- entry points (the controls' changes)
    void OnToggleChanged(bool isOn);
    void OnVolumeChanged(float volume);

private:
    void flush_pending_volume();

    Event::ListenerId toggle_listener_ = 0;
    Event::ListenerId slider_listener_ = 0;
    bool volume_pending_ = false;
    double volume_changed_at_ = 0;  // real time of the last unflushed change
};

}  // namespace afus
