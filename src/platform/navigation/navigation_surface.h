// NavigationSurface: a flag on an object saying whether its static colliders,
// and those of its children, go into the navigation mesh whatever their layer.
#pragma once

#include "platform/core/component.h"

namespace afus {

class NavigationSurface : public Component {
    AFUS_COMPONENT(NavigationSurface, Component)
    static void describe(Describe<NavigationSurface>& d);

    // include: true puts the colliders in even when their layer is outside
    // NavigationSettings::source_layers; false keeps them out (decoration,
    // a trigger-like prop that the agents should walk through).
    bool include = true;
};

}  // namespace afus
