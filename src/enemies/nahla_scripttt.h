// The bee that carries the player: on the interaction message Afus the
// player hangs 1.2 m under the bee, facing +x, in "AyiThizizwitheee", and the
// bee flies "rouhedddaa"; for as long as that flight plays the player is
// held under it.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// settings playerACTOR, nahla (the bee), player (player animator), nahlaAnim
// (the bee's animator); phases update; message Afus
class nahlaScripttt : public Component {
    AFUS_COMPONENT(nahlaScripttt, Component)
    static void describe(Describe<nahlaScripttt>& d);

    static constexpr Vec3 kHang{0, 1.2f, 0};  // metres below the bee

    ObjectRef playerACTOR;
    ObjectRef nahla;
    Ref<Animator> player;
    Ref<Animator> nahlaAnim;

    void update() override;
    void Afus();

private:
    void hang_player();
};

}  // namespace afus
