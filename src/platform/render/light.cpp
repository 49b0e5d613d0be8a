/*
 * Registers the light component, exposes its settings by name and takes its direction from the
 * object's transform.
 */
#include "platform/render/light.h"

#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(Light)

void Light::describe(Describe<Light>& d) {
    d.enumeration("kind", &Light::kind, {"directional", "point"})
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("shadows", &Light::shadows);
}

// The result is dropped on purpose: asking for the system is what matters.
void Light::awake() { (void)world().system<RenderSystem>(); }

Vec3 Light::direction() const { return transform().forward(); }

}  // namespace afus
