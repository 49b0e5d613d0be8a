// TouchControlsFade: the on-screen controls step back while the player plays
// on a keyboard or a gamepad (they would only cover the level) and come back
// at the first touch or mouse use. Our own addition for desktop builds.
//
// It moves the alpha of a CanvasGroup over the controls towards
// `hiddenAlpha` or `shownAlpha` at `fadeSpeed` per real second (a paused game
// fades too). The controls stay interactable and hit by fingers while faded.
#pragma once

#include "platform/core/component.h"

namespace afus {

class CanvasGroup;

class TouchControlsFade : public Component {
    AFUS_COMPONENT(TouchControlsFade, Component)
    static void describe(Describe<TouchControlsFade>& d);

    // ---- settings
    Ref<CanvasGroup> group;     // empty: the CanvasGroup on this object, taken on start
    float shownAlpha = 1;       // touch, mouse, or nothing used yet
    float hiddenAlpha = 0.15f;  // keyboard or gamepad last used
    float fadeSpeed = 4;        // alpha per real second; 0 or less changes at once

    // ---- phases
    void start() override;
    void update() override;
};

}  // namespace afus
