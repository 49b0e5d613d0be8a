// ScrollbarResetter: scrolls an options list back to its top, then closes the
// options panel a moment later, so it opens at the top next time.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/scrollbar.h"

namespace afus {

class ScrollbarResetter : public Component {
    AFUS_COMPONENT(ScrollbarResetter, Component)
    static void describe(Describe<ScrollbarResetter>& d);

    Ref<Scrollbar> myScrollbar;  // empty: nothing scrolls
    ObjectRef optioon;           // closed 0.01 s after; empty: nothing closes

    void ResetScrollbar();

private:
    Sequence close_later();
};

}  // namespace afus
