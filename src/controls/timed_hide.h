// TimedHide: hides a set of menus for a few seconds (by default see-through
// and untouchable through a canvas group, counted in real time so a paused
// game still gets them back) and holds the player still meanwhile.
//
// TimedHide, in order:
//   settings   anim, menus, delay, useCanvasGroup, useRealtime
//   state      _isRunning, _forceIdleAnim
//   phases     late_update (zeroes the walk floats while hidden)
//   entry      HideMenusForSeconds
#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class TimedHide : public Component {
    AFUS_COMPONENT(TimedHide, Component)
    static void describe(Describe<TimedHide>& d);

    // ---- settings
    Ref<Animator> anim;          // the player animator; empty: the player is not held
    std::vector<ObjectRef> menus;  // empty entries skipped
    float delay = 2;
    bool useCanvasGroup = true;
    bool useRealtime = true;

    // ---- state
    bool _isRunning = false;
    bool _forceIdleAnim = false;

    void late_update() override;

    void HideMenusForSeconds();

private:
    Sequence restore();
};

}  // namespace afus
