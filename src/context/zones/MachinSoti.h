// MachinSoti: the launching machine.
//
// A jump into the volume while the machine rests (its animator in "1")
// starts the machine's launch ("2"). The launch animation calls back at its
// own moments: `sotiMachin` throws the player ("sotiMachinn") and lifts the
// platform `pp` to `sotiAWT`; `rossor` plays the spring sound. The machine
// is ready again whenever its animator is back in "1".
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class MachinSoti : public Component {
    AFUS_COMPONENT(MachinSoti, Component)
    static void describe(Describe<MachinSoti>& d);

    // ---- settings
    Ref<Animator> player;         // the player animator
    float sonRosorVolume = 1;     // volume scale of the spring sound, 0..1
    Ref<Animator> machin;         // the machine's animator: "1" at rest, "2" launching
    ObjectRef pp;                 // object whose world height the launch sets
    float sotiAWT = 0;            // that height, world metres
    AssetRef rosor;               // the spring sound

    // ---- state
    Ref<AudioSource> _audioSource;  // own audio source, fetched on start

    // ---- phases and events
    void start() override;
    void on_trigger_enter(Collider& other) override;

    // ---- entry points (animation events of the machine)
    void sotiMachin();
    void rossor();
};

}  // namespace afus
