// ExpandMenu: one main button that fans out its sub-buttons one after
// another along a fixed offset and gathers them back; a tap anywhere else
// closes the fan. Starting an opening stops a closing still under way and the
// other way round, so a quick second toggle never leaves sub-buttons shown
// on a menu that counts as closed.
//
// ExpandMenu, in order:
//   settings   mainButton, subButtons, buttonOffset, distanceFromMain,
//              animationDuration, delayBetween
//   state      isExpanded (flips as a sequence starts, not as it ends)
//   phases     start, update (the outside tap)
//   entry      ToggleMenu (also the main button's click listener)
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"

namespace afus {

class ExpandMenu : public Component {
    AFUS_COMPONENT(ExpandMenu, Component)
    static void describe(Describe<ExpandMenu>& d);

    // ---- settings
    Ref<Button> mainButton;
    std::vector<Ref<Button>> subButtons;  // in opening order
    Vec2 buttonOffset{0, 60};             // interface units between successive sub-buttons
    float distanceFromMain = 1;           // extra distance along the offset's direction
    float animationDuration = 0.3f;       // slide time of one sub-button
    float delayBetween = 0.1f;            // scaled pause after each sub-button

    // ---- state
    bool isExpanded = false;

    void start() override;
    void update() override;
    void on_destroy() override;

    void ToggleMenu();

private:
    Sequence show();
    Sequence hide();
    Vec2 main_position() const;
    bool pointer_over_menu(Vec2 screen_position) const;
    void run(Sequence sequence);
    Event::ListenerId listener_ = 0;
    SequenceHandle running_;
};

}  // namespace afus
