// PoseRig: moves a simple character's body parts from its animator's pose
// hints (PoseHints in animation_controller.h), so that the legs and arms of a
// figure built from primitives run, jump, fall, climb and die with the states.
//
// The parts are sibling objects under one body object whose frame has y up
// and z forward, with the feet at its origin (the player's "model"). Legs and
// arms are unit-high meshes (boxes) scaled to their length: they turn about
// their top (hips, shoulders), not their centre, wherever their rest pose
// points it. A limb may have a second piece (shin, forearm) hanging from its
// bottom: the rig bends it at the knee or elbow, and a hand or foot made a
// child of that piece goes with it. Every part is optional; a rig with none
// does nothing.
//
// Index: settings, phases, state.
#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace afus {

class PoseRig : public Component {
    AFUS_COMPONENT(PoseRig, Component)
    static void describe(Describe<PoseRig>& d);

    // ---- settings (scene fields in quotes)
    // "animator": whose hints to follow; empty: the first one on this object
    // or, failing that, on the nearest ancestor that has one.
    Ref<Animator> animator;
    // "torso" and "head" lean with the upper body about the hips; "legLeft",
    // "legRight" turn about the hips, "armLeft", "armRight" about the shoulders.
    ObjectRef torso, head, leg_left, leg_right, arm_left, arm_right;
    // "headProp" rides on the head (a nose, a hat); "handProp" on the right
    // arm, or its forearm when it has one (a sword).
    ObjectRef head_prop, hand_prop;
    // "shinLeft", "shinRight": second leg pieces, their tops at the knees;
    // "forearmLeft", "forearmRight": second arm pieces, tops at the elbows.
    ObjectRef shin_left, shin_right, forearm_left, forearm_right;
    // "legs": more legs (a spider's, a scorpion's), each turning about its
    // top with the stride only, even entries with the left leg, odd with the
    // right.
    std::vector<ObjectRef> legs;
    // "wingLeft", "wingRight": beat about the body's forward axis by the
    // "flap" hint, turning about their inner ends.
    ObjectRef wing_left, wing_right;
    // "tail": turns about its bottom end, curling forward with "armsUp" and
    // the sword sweep (a scorpion's sting).
    ObjectRef tail;

    // ---- phases
    // start reads the parts' rest poses: hints turn and move them from there.
    void start() override;
    // After animation, so the pose is this frame's. No allocation.
    void late_update() override;

    // ---- state
    // Stride cycle, 0..1: follows the base state's time while it plays and
    // carries on smoothly across a change of state, so a step is never cut.
    float stride_phase() const { return stride_phase_; }

private:
    enum Part {
        Torso, Head, LegLeft, LegRight, ArmLeft, ArmRight, HeadProp, HandProp,
        ShinLeft, ShinRight, ForearmLeft, ForearmRight, WingLeft, WingRight, Tail,
        PartCount
    };
    struct Rest {
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::one();
        bool known = false;
    };

    static Rest read_rest(Object* o);
    ObjectRef& part(int i);
    Animator* find_animator();
    void advance_phase(const Animator& a);

    Rest rest_[PartCount];
    std::vector<Rest> leg_rest_;  // one per entry of legs, read at start
    float stride_phase_ = 0;
    const void* last_state_ = nullptr;  // identity of the state seen last frame (its name)
    float last_time_ = 0;
};

}  // namespace afus
