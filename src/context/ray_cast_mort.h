// RayCastMort: placed by scenes, does nothing. Kept so they load.
#pragma once

#include "platform/core/component.h"

namespace afus {

class RayCastMort : public Component {
    AFUS_COMPONENT(RayCastMort, Component)
};

}  // namespace afus
