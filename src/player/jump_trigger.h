// JumpTrigger: a level trigger volume that chains a second jump when the
// player reaches it near the end of the first.
//
// "Near the end" is the last triggerThreshold of the jump state's current
// cycle. Entering earlier waits, frame by frame, for that part of the cycle;
// leaving the jump state gives up. The second jump restarts secondAnimName
// from its start, and one frame later places the player at the level's
// landing point (422.4, -10.53), keeping its depth.
#pragma once

#include <string>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class JumpTrigger : public Component {
    AFUS_COMPONENT(JumpTrigger, Component)
    static void describe(Describe<JumpTrigger>& d);

    // ---- settings
    Ref<Animator> anim;                      // the player animator
    Ref<Animator> oo;                        // a level animator, sent to "1" by an entry near the end
    std::string jumpAnimName = "Jump";       // the first jump's state
    std::string secondAnimName = "jumbSpi";  // the chained jump's state
    float triggerThreshold = 0.2f;           // fraction of the first jump's cycle
    ObjectRef Player;                        // the player object, placed after the second jump starts
    Ref<AudioSource> audioSource;            // own, looked up on start when empty
    AssetRef op;                             // played once at the placement

    // ---- state
    bool waitForJumpEnd = false;             // entered early: waiting for the end of the cycle

    // ---- phases and events
    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;

    // ---- queries
    // The part of the current state's cycle still to play: 1 - (time mod 1).
    static float remaining_of_cycle(float normalized_time);

private:
    void start_second_jump(Animator& a);
    Sequence place_player();
};

}  // namespace afus
