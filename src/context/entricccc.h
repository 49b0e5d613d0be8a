// Entricccc: the volume in which the player rides a carrier. It switches the
// player's linccPositionnn on while the player stays inside and off when it
// leaves (and on start). Switching off stops further attaching; it does not
// detach the player.
//
// Entricccc, in order:
//   settings     player
//   phases       start
//   triggers     stay (player: on), exit (player: off)
#pragma once

#include "platform/core/component.h"

namespace afus {

class Entricccc : public Component {
    AFUS_COMPONENT(Entricccc, Component)
    static void describe(Describe<Entricccc>& d);

    // ---- settings
    ObjectRef player;  // the object holding linccPositionnn

    // ---- phases
    void start() override;

    // ---- triggers
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

private:
    void set_linking(bool on);
};

}  // namespace afus
