/*
 * Opens and closes a fan of sub-buttons with two coroutines, show and hide, that slide one button
 * at a time between the main button's position and its own place. The main button's click and a
 * press outside the menu both go through run, which stops the sequence under way before starting
 * the next. isExpanded flips right away, so it tells which way the menu is heading, not whether
 * the slide has finished.
 */
#include "controls/expand_menu.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ExpandMenu)

void ExpandMenu::describe(Describe<ExpandMenu>& d) {
    AFUS_FIELD(d, mainButton);
    AFUS_FIELD(d, subButtons);
    AFUS_FIELD(d, buttonOffset);
    AFUS_FIELD(d, distanceFromMain);
    AFUS_FIELD(d, animationDuration);
    AFUS_FIELD(d, delayBetween);
    AFUS_FIELD(d, isExpanded);
    d.method("ToggleMenu", &ExpandMenu::ToggleMenu);
}

namespace {

UiRect* rect_of(const Ref<Button>& b) {
    Button* button = b.get();
    return button ? button->object().get_component<UiRect>() : nullptr;
}

}  // namespace

Vec2 ExpandMenu::main_position() const {
    UiRect* r = rect_of(mainButton);
    return r ? r->anchored_position : Vec2{};
}

void ExpandMenu::start() {
    Vec2 home = main_position();
    for (const Ref<Button>& b : subButtons) {
        Button* button = b.get();
        if (!button) continue;
        button->object().set_active(false);
        if (UiRect* r = rect_of(b)) r->anchored_position = home;
    }
    // The listener captures this as a raw pointer, so on_destroy must remove it or a later click
    // would call into a destroyed menu.
    if (Button* main = mainButton.get()) listener_ = main->on_click.add_listener([this](const Value&) { ToggleMenu(); });
}

void ExpandMenu::on_destroy() {
    if (Button* main = mainButton.get(); main && listener_) main->on_click.remove_listener(listener_);
    listener_ = 0;
}

void ExpandMenu::ToggleMenu() {
    run(isExpanded ? hide() : show());
    isExpanded = !isExpanded;
}

void ExpandMenu::run(Sequence sequence) {
    stop_sequence(running_);
    running_ = start_sequence(std::move(sequence));
}

void ExpandMenu::update() {
    if (!isExpanded) return;
    const InputSystem& input = world().system<InputSystem>();
    if (!input.primary_pointer_pressed()) return;
    // Presses on the menu's own buttons are left to their clicks. Closing here on a main button
    // press would let its click then open the menu again.
    if (pointer_over_menu(input.primary_pointer_position())) return;
    run(hide());
    isExpanded = false;
}

bool ExpandMenu::pointer_over_menu(Vec2 screen_position) const {
    std::vector<RaycastResult> hits;
    world().system<UiSystem>().raycast_all(screen_position, hits);
    for (const RaycastResult& hit : hits) {
        const Object* o = hit.object.get();
        if (!o) continue;
        if (Button* main = mainButton.get(); main && &main->object() == o) return true;
        for (const Ref<Button>& b : subButtons)
            if (Button* sub = b.get(); sub && &sub->object() == o) return true;
    }
    return false;
}

Sequence ExpandMenu::show() {
    float length = std::sqrt(buttonOffset.x * buttonOffset.x + buttonOffset.y * buttonOffset.y);
    Vec2 direction = length > 1e-5f ? buttonOffset * (1.0f / length) : Vec2{};
    for (std::size_t i = 0; i < subButtons.size(); ++i) {
        Ref<Button> b = subButtons[i];
        if (Button* button = b.get()) {
            button->object().set_active(true);
            Vec2 base = main_position();
            Ref<UiRect> rect = rect_of(b);
            if (UiRect* r = rect.get()) r->anchored_position = base;
            // With the default offset (0, 60) and distance 1, direction is (0, 1), so the first
            // three buttons land 1, 61 and 121 units from the main one.
            Vec2 target = base + buttonOffset * static_cast<float>(i) + direction * distanceFromMain;
            for (float t = 0; t < animationDuration; t += world().time().delta_time) {
                if (UiRect* r = rect.get()) r->anchored_position = base + (target - base) * std::clamp(t / animationDuration, 0.0f, 1.0f);
                co_await next_frame();
            }
            // The loop stops before t reaches the duration, so the last step is set here. A
            // duration of 0 skips the loop, and its division, and jumps straight to the target.
            if (UiRect* r = rect.get()) r->anchored_position = target;
        }
        co_await wait_seconds(delayBetween);
    }
}

Sequence ExpandMenu::hide() {
    // Testing before decrementing walks the unsigned index from last to first: three buttons give
    // 2, 1, 0, and an empty list gives no pass.
    for (std::size_t n = subButtons.size(); n-- > 0;) {
        Ref<Button> b = subButtons[n];
        if (b.get()) {
            Ref<UiRect> rect = rect_of(b);
            // Starting from the current position lets a close that interrupts an opening continue
            // without a jump.
            Vec2 from = rect.get() ? rect.get()->anchored_position : Vec2{};
            Vec2 to = main_position();
            for (float t = 0; t < animationDuration; t += world().time().delta_time) {
                if (UiRect* r = rect.get()) r->anchored_position = from + (to - from) * std::clamp(t / animationDuration, 0.0f, 1.0f);
                co_await next_frame();
            }
            if (UiRect* r = rect.get()) r->anchored_position = to;
            if (Button* button = b.get()) button->object().set_active(false);
        }
        co_await wait_seconds(delayBetween);
    }
}

}  // namespace afus
