// AfusEvent: turns the hand button's `Afus` message into scene bindings, so a
// level designer can let the hand work anything with an entry point (strike
// a statue before the sword is found, call a spawner, pull a key) without a
// component of its own.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace afus {

class AfusEvent : public Component {
    AFUS_COMPONENT(AfusEvent, Component)
    static void describe(Describe<AfusEvent>& d);

    Event onAfus;  // bindings run once per message, while enabled
    int presses = 0;

    void Afus();
};

}  // namespace afus
