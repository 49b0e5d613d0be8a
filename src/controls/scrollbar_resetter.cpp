/*
 * Sets a scrollbar to 1, the top of the list, and closes a panel shortly afterwards.
 * ResetScrollbar, exposed by name in describe(), does the first and starts close_later() for the
 * second.
 */
#include "controls/scrollbar_resetter.h"

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ScrollbarResetter)

void ScrollbarResetter::describe(Describe<ScrollbarResetter>& d) {
    AFUS_FIELD(d, myScrollbar);
    AFUS_FIELD(d, optioon);
    d.method("ResetScrollbar", &ScrollbarResetter::ResetScrollbar);
}

void ScrollbarResetter::ResetScrollbar() {
    if (Scrollbar* s = myScrollbar.get()) s->set_value(1);
    start_sequence(close_later());
}

Sequence ScrollbarResetter::close_later() {
    co_await wait_seconds(0.01f);
    if (Object* o = optioon.get()) o->set_active(false);
}

}  // namespace afus
