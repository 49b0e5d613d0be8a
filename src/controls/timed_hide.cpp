/*
 * Hides the listed menus, waits, and shows them again. HideMenusForSeconds does the hiding and
 * starts restore(), which undoes it after the delay; _isRunning spans both. Each half reads
 * useCanvasGroup for itself, so the setting must not change during the wait.
 */
#include "controls/timed_hide.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/ui/canvas.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(TimedHide)

void TimedHide::describe(Describe<TimedHide>& d) {
    AFUS_FIELD(d, anim);
    AFUS_FIELD(d, menus);
    AFUS_FIELD(d, delay);
    AFUS_FIELD(d, useCanvasGroup);
    AFUS_FIELD(d, useRealtime);
    AFUS_FIELD(d, _isRunning);
    AFUS_FIELD(d, _forceIdleAnim);
    d.method("HideMenusForSeconds", &TimedHide::HideMenusForSeconds);
}

void TimedHide::HideMenusForSeconds() {
    // A call during the wait is dropped: it neither extends the delay nor starts a second
    // restore().
    if (_isRunning) return;
    _isRunning = true;
    // Hiding its own object would hide the component's button with it and,
    // without a canvas group, stop the sequence that brings it back.
    for (ObjectRef& m : menus)
        if (m.get() == &object()) {
            m = nullptr;
            log_error("[TimedHide] لا تضف نفس الكائن!");
        }
    if (useCanvasGroup) {
        _forceIdleAnim = true;
        for (const ObjectRef& m : menus) {
            Object* menu = m.get();
            if (!menu) continue;
            CanvasGroup* group = menu->get_component<CanvasGroup>();
            // A group added here stays on the menu, so the next hide finds and reuses it.
            if (!group) group = &menu->add_component<CanvasGroup>();
            group->alpha = 0;
            group->interactable = false;
            group->blocks_raycasts = false;
        }
    } else {
        for (const ObjectRef& m : menus)
            if (Object* menu = m.get()) menu->set_active(false);
    }
    start_sequence(restore());
}

Sequence TimedHide::restore() {
    if (useRealtime) co_await wait_real_seconds(delay);
    else co_await wait_seconds(delay);
    if (useCanvasGroup) {
        for (const ObjectRef& m : menus) {
            Object* menu = m.get();
            if (!menu) continue;
            if (CanvasGroup* group = menu->get_component<CanvasGroup>()) {
                // Full values are written, not the ones from before the hide: a group that stood
                // at alpha 0.5 comes back at 1.
                group->alpha = 1;
                group->interactable = true;
                group->blocks_raycasts = true;
            } else {
                menu->set_active(true);
            }
        }
        _forceIdleAnim = false;
    } else {
        for (const ObjectRef& m : menus)
            if (Object* menu = m.get()) menu->set_active(true);
    }
    _isRunning = false;
}

void TimedHide::late_update() {
    // In this class only the canvas group branch raises the flag, so with useCanvasGroup off the
    // animator is left alone.
    if (!_forceIdleAnim) return;
    if (Animator* a = anim.get()) {
        a->set_float(contract::param::X, 0);
        a->set_float(contract::param::Z, 0);
    }
}

}  // namespace afus
