// RepeatingFireTrap: a fire that burns on its own clock, for the life of
// its object. Each cycle the flames (fireEffect) come up first, the part
// that burns (delayedObject, which carries the deadly volume) follows
// delayToShow seconds later and stays for activeDuration, then both go out
// and the trap rests for what is left of cycleInterval.
//
// RepeatingFireTrap, in order:
//   settings  fireEffect, delayedObject, delayToShow (2 s), activeDuration
//             (3 s), cycleInterval (6 s), fireSound; scaled seconds
//   phases    start (starts the cycle once)
//   sequence  FireTrapCycle: Kindling -> Burning -> Quiet -> Kindling ...
//
// A cycle never lasts less than delayToShow + activeDuration: a shorter
// cycleInterval only drops the rest. Every reference may be empty; its step
// is then skipped.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class RepeatingFireTrap : public Component {
    AFUS_COMPONENT(RepeatingFireTrap, Component)
    static void describe(Describe<RepeatingFireTrap>& d);

    // ---- settings
    ObjectRef fireEffect;     // shown for the whole burning phase
    ObjectRef delayedObject;  // shown only from delayToShow on
    float delayToShow = 2.0f;     // seconds
    float activeDuration = 3.0f;  // seconds
    float cycleInterval = 6.0f;   // seconds, first flame to first flame
    Ref<AudioSource> fireSound;

    // ---- phases
    void start() override;

    // ---- own sequence
    Sequence FireTrapCycle();
};

}  // namespace afus
