/*
 * Exposes the component's one setting, include, under that name through describe.
 */
#include "platform/navigation/navigation_surface.h"

namespace afus {

AFUS_DEFINE_COMPONENT(NavigationSurface)

void NavigationSurface::describe(Describe<NavigationSurface>& d) { d.field("include", &NavigationSurface::include); }

}  // namespace afus
