/*
 * Turns a button press during a wall run into one of several follow-up moves. Trigger events keep
 * playerInside current, and both the on-screen click and the gamepad end in Button1Clicked, which
 * checks the animator state, then the inside flag, then the stick. The zone's type picks which
 * axis is compared, and succeed records the result and plays the next state.
 */
#include "context/zones/BoolSelectorWithTrigger.h"

#include <string>

#include "context/zones/zone_common.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(BoolSelectorWithTrigger)

void BoolSelectorWithTrigger::describe(Describe<BoolSelectorWithTrigger>& d) {
    d.enumeration("selectedType", &BoolSelectorWithTrigger::selectedType, {"Top", "Bottom", "Side", "Ground"});
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, Button1);
    AFUS_FIELD(d, isTop);
    AFUS_FIELD(d, isBottom);
    AFUS_FIELD(d, isSide);
    AFUS_FIELD(d, isGround);
    AFUS_FIELD(d, playerInside);
    d.method("Button1Clicked", &BoolSelectorWithTrigger::Button1Clicked);
}

void BoolSelectorWithTrigger::start() {
    // Without a button the gamepad path still works, since update does not use Button1.
    if (!Button1) {
        log_warning("⚠️ الزر Button1 غير مربوط!");
        return;
    }
    zones::bind_button1(Button1, *this);
}

void BoolSelectorWithTrigger::update() {
    // Testing playerInside here as well keeps a gamepad press outside the volume from logging the
    // message that a click there produces.
    if (playerInside && world().system<InputSystem>().gamepad_button_pressed(2)) Button1Clicked();
}

void BoolSelectorWithTrigger::on_trigger_enter(Collider& other) {
    if (!zones::is_player(other)) return;
    playerInside = true;
    log_message(std::string("✅ دخل اللاعب إلى: ") + object().name());
}

void BoolSelectorWithTrigger::on_trigger_exit(Collider& other) {
    if (!zones::is_player(other)) return;
    playerInside = false;
    log_message(std::string("❌ خرج اللاعب من: ") + object().name());
}

// The flag is set and logged even when PL is empty; just the animation is skipped.
void BoolSelectorWithTrigger::succeed(bool& flag, std::string_view message, std::string_view next) {
    flag = true;
    log_message(message);
    if (Animator* anim = PL.get()) anim->play(next);
}

void BoolSelectorWithTrigger::Button1Clicked() {
    // Only during the run; a press at any other time says nothing.
    if (!zones::in_state(PL.get(), state::A3you9Wall)) return;
    if (!playerInside) {
        log_message("🚫 اللاعب ليس داخل الكوليدر.");
        return;
    }
    // Cleared after both guards, so a refused press keeps the previous result, while an accepted
    // press with the wrong stick direction leaves all four false.
    isTop = isBottom = isSide = isGround = false;
    const InputSystem& input = world().system<InputSystem>();
    const float v = input.axis_raw("Vertical");
    const float h = input.axis_raw("Horizontal");
    // The thresholds are strict: a stick at exactly 0.5 counts as not moved. With type Top, v =
    // 0.8 plays wallAyi, and v = -0.8 logs the warning.
    switch (selectedType) {
    case BoolType::Top:
        if (v > 0.5f) succeed(isTop, "✅ isTop = true", state::wallAyi);
        else log_warning("⚠️ الحركة لأعلى غير مفعلة.");
        break;
    case BoolType::Bottom:
        if (v < -0.5f) succeed(isBottom, "✅ isBottom = true", state::wallSobb);
        else log_warning("⚠️ الحركة لأسفل غير مفعلة.");
        break;
    case BoolType::Side:
        // Left and right both set isSide; the direction shows just in the state played. For
        // example, h = -0.7 plays SOTIlAKS.
        if (h > 0.5f) succeed(isSide, "✅ isSide (يمين) = true", state::soticotidd);
        else if (h < -0.5f) succeed(isSide, "✅ isSide (يسار) = true", state::SOTIlAKS);
        else log_warning("⚠️ لا يوجد حركة جانبية.");
        break;
    case BoolType::Ground:
        if (v < -0.5f) succeed(isGround, "✅ isGround = true", state::sotiIri);
        else log_warning("⚠️ لم يتحرك اللاعب نحو الأرض.");
        break;
    }
}

}  // namespace afus
