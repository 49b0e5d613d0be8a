// a3YOYA9TIYOU: the hang that holds the player on one world X.
//
// A jump inside the volume turns the player to the snap rotation and starts
// "AyiTIYOTH"; after each animation pass the player is put back on `posX`
// so the move's root motion cannot carry it sideways. Leaving the volume
// always drops the player into the fall "sotiIri".
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class a3YOYA9TIYOU : public Component {
    AFUS_COMPONENT(a3YOYA9TIYOU, Component)
    static void describe(Describe<a3YOYA9TIYOU>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    float X = 0, Y = 0, Z = 0;  // snap rotation, degrees
    float posX = 4979.5f;       // world X held while the move plays, metres

    // ---- state
    bool mm = false;  // the player is inside (set on a successful catch)

    // ---- phases and events
    void late_update() override;  // X hold
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

}  // namespace afus
