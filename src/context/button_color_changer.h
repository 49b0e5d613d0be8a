// ButtonColorChanger: the hand button's highlight. The probes light the
// button while something they can act on is in reach and put it back to its
// normal colour otherwise. One per scene; the probes find it on start.
//
// ButtonColorChanger, in order:
//   settings     targetButton, temporaryColor, originalColor
//   entry points touch (highlight), NnTochi (normal colour)
#pragma once

#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace afus {

class ButtonColorChanger : public Component {
    AFUS_COMPONENT(ButtonColorChanger, Component)
    static void describe(Describe<ButtonColorChanger>& d);

    // ---- settings
    Ref<Button> targetButton;             // the on-screen hand button; empty: nothing changes
    Color temporaryColor = Color::white();  // the highlight
    Color originalColor = Color::white();   // the normal look

    // ---- entry points
    void touch();
    void NnTochi();

private:
    void paint(Color color);
};

}  // namespace afus
