// BoolSelectorWithTrigger: how a wall run ends.
//
// Placed with a WALLsOTIIIII, it answers the on-screen button (or gamepad
// button 2 while the player is inside) during the run "A3you9Wall": its
// `selectedType` says which stick direction counts and which move follows
// (over the top, down the wall, off to a side, or to the ground). It tells
// the log what it decided, so a level designer can see a zone set to the
// wrong type.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace afus {

enum class BoolType { Top = 0, Bottom = 1, Side = 2, Ground = 3 };

class BoolSelectorWithTrigger : public Component {
    AFUS_COMPONENT(BoolSelectorWithTrigger, Component)
    static void describe(Describe<BoolSelectorWithTrigger>& d);

    // ---- settings
    BoolType selectedType = BoolType::Top;
    Ref<Animator> PL;     // the player animator
    Ref<Button> Button1;  // its click is bound to Button1Clicked on start

    // ---- state
    bool isTop = false, isBottom = false, isSide = false, isGround = false;  // the last press's result
    bool playerInside = false;

    // ---- phases and events
    void start() override;
    void update() override;  // gamepad button 2 while inside
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    // ---- entry points
    void Button1Clicked();

private:
    void succeed(bool& flag, std::string_view message, std::string_view next);
};

}  // namespace afus
