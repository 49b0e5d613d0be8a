/*
 * Fades a canvas group according to the input device last used. start() fills in a missing group
 * from the same object; update() picks the goal alpha and moves towards it.
 */
#include "controls/touch_controls_fade.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"

namespace afus {

AFUS_DEFINE_COMPONENT(TouchControlsFade)

void TouchControlsFade::describe(Describe<TouchControlsFade>& d) {
    AFUS_FIELD(d, group);
    AFUS_FIELD(d, shownAlpha);
    AFUS_FIELD(d, hiddenAlpha);
    AFUS_FIELD(d, fadeSpeed);
}

void TouchControlsFade::start() {
    if (!group) group = Ref<CanvasGroup>(object().get_component<CanvasGroup>());
}

void TouchControlsFade::update() {
    CanvasGroup* g = group.get();
    if (!g) return;
    InputDevice device = world().system<InputSystem>().last_used_device();
    bool hide = device == InputDevice::Keyboard || device == InputDevice::Gamepad;
    float goal = hide ? hiddenAlpha : shownAlpha;
    if (fadeSpeed <= 0) {
        g->alpha = goal;
        return;
    }
    float step = fadeSpeed * world().time().unscaled_delta_time;
    // min and max stop the fade at the goal: from 0.95 with a step of 0.08 it lands on 1, not
    // 1.03.
    g->alpha = g->alpha < goal ? std::min(g->alpha + step, goal) : std::max(g->alpha - step, goal);
}

}  // namespace afus
