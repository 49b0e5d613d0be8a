// Zones that hold the player on a line or hand it from one move to the next:
// the drop from a climb, the lift over a gap, the pinned chained jump, the
// fall after a drop, the turn out of a walk-in and the squeeze pin.
//
// Index: DawnSoti, wwwwwww, sotiiiiiIhh, SotiIriiiiiiiiii, coliderrSSs,
//        Tangachhhhh.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- DawnSoti: a climb turns into the drop
class DawnSoti : public Component {
    AFUS_COMPONENT(DawnSoti, Component)
    static void describe(Describe<DawnSoti>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    float X = 0, Y = 0, Z = 0;  // snap rotation, degrees

    // ---- events (physics step)
    void on_trigger_enter(Collider& other) override;
};

// ---------------------------------------------------------------- wwwwwww: lift by 4 m
// No forced state: while the player jumps or falls inside, every physics
// step lifts it by 4 m (metres per physics step, not scaled by time).
class wwwwwww : public Component {
    AFUS_COMPONENT(wwwwwww, Component)
    static void describe(Describe<wwwwwww>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;

    // ---- events (physics step)
    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- sotiiiiiIhh: pin X and chain the jump
// No state test: every physics step inside pins the player to the level's
// world X = 1658.18 and forces "jumbSpi" again, until the player leaves.
class sotiiiiiIhh : public Component {
    AFUS_COMPONENT(sotiiiiiIhh, Component)
    static void describe(Describe<sotiiiiiIhh>& d);

    static constexpr float kPinnedX = 1658.18f;  // world metres, part of the level layout

    // ---- settings
    ObjectRef player;
    Ref<Animator> ss;  // the player animator

    // ---- events (physics step)
    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- SotiIriiiiiiiiii: a drop turns into the fall
class SotiIriiiiiiiiii : public Component {
    AFUS_COMPONENT(SotiIriiiiiiiiii, Component)
    static void describe(Describe<SotiIriiiiiiiiii>& d);

    // ---- settings
    Ref<Animator> PL;

    // ---- events (physics step)
    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- coliderrSSs: turn out of a walk-in
// Entering during the walk-in "a3" turns the player to yaw `gh` and lets it fall.
class coliderrSSs : public Component {
    AFUS_COMPONENT(coliderrSSs, Component)
    static void describe(Describe<coliderrSSs>& d);

    // ---- settings
    ObjectRef playerrr;
    Ref<Animator> PL;
    float gh = 0;  // yaw given to the player, degrees (local rotation (0, gh, 0))

    // ---- events (physics step)
    void on_trigger_enter(Collider& other) override;
};

// ---------------------------------------------------------------- Tangachhhhh: squeeze pin
// Its forced state "a3" is also an arming state, so it holds the player at
// (zone X - 0.2, zone Y - 3, zone Z) every physics step until it leaves.
class Tangachhhhh : public Component {
    AFUS_COMPONENT(Tangachhhhh, Component)
    static void describe(Describe<Tangachhhhh>& d);

    // ---- settings
    ObjectRef playerrr;
    Ref<Animator> PL;

    // ---- events (physics step)
    void on_trigger_stay(Collider& other) override;
};

}  // namespace afus
