// linckPositionnnn: on sotiLinc, takes object pp as a child (keeping its
// world pose) and keeps it: nothing here ever lets it go.
//
// linckPositionnnn, in order:
//   settings     pp
//   messages     sotiLinc
#pragma once

#include "platform/core/component.h"

namespace afus {

class linckPositionnnn : public Component {
    AFUS_COMPONENT(linckPositionnnn, Component)
    static void describe(Describe<linckPositionnnn>& d);

    // ---- settings
    ObjectRef pp;  // what is attached; empty: nothing happens

    // ---- messages
    void sotiLinc();
};

}  // namespace afus
