// Switches worked by the player's body or by a scene binding: pickups that
// show something, volumes that show or hide, a return to locomotion, and
// self-removal on a state.
//
// GetObjct          a pickup: shows `obj`, goes, rings the coin sound hub
// Truefinnn         shows `obj` while the player is inside
// trueeeeee         shows `obj` when the player enters, for good
// TriggerActions    the same with `objectToShow`
// laawdaaa          Lawdaaa: back to "Blend Tree" where it stands; Suprm: go
// Destrooyyy        goes once `yy` reaches "mort"
// Keystore          a marker; nothing more
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "progress/sound_hubs.h"

namespace afus {

class GetObjct : public Component {
    AFUS_COMPONENT(GetObjct, Component)
    static void describe(Describe<GetObjct>& d);

    ObjectRef obj;
    Ref<SonCoinsSc> cc;

    void on_trigger_enter(Collider& other) override;
};

class Truefinnn : public Component {
    AFUS_COMPONENT(Truefinnn, Component)
    static void describe(Describe<Truefinnn>& d);

    ObjectRef obj;

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

class trueeeeee : public Component {
    AFUS_COMPONENT(trueeeeee, Component)
    static void describe(Describe<trueeeeee>& d);

    ObjectRef obj;

    void on_trigger_enter(Collider& other) override;
};

class TriggerActions : public Component {
    AFUS_COMPONENT(TriggerActions, Component)
    static void describe(Describe<TriggerActions>& d);

    ObjectRef objectToShow;

    void on_trigger_enter(Collider& other) override;
};

class laawdaaa : public Component {
    AFUS_COMPONENT(laawdaaa, Component)
    static void describe(Describe<laawdaaa>& d);

    ObjectRef playerACTOR;
    Ref<Animator> player;

    void Lawdaaa();
    void Suprm();
};

class Destrooyyy : public Component {
    AFUS_COMPONENT(Destrooyyy, Component)
    static void describe(Describe<Destrooyyy>& d);

    Ref<Animator> yy;

    void update() override;
};

class Keystore : public Component {
    AFUS_COMPONENT(Keystore, Component)
    static void describe(Describe<Keystore>& d);
};

}  // namespace afus
