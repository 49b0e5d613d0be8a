/*
 * Defines the Atmosphere component, ties its light and fog settings to their field names, and
 * copies them over an environment the caller passes in.
 */
#include "platform/render/atmosphere.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(Atmosphere)

void Atmosphere::describe(Describe<Atmosphere>& d) {
    d.field("ambientSky", &Atmosphere::ambient_sky)
        .field("ambientGround", &Atmosphere::ambient_ground)
        .field("fogColor", &Atmosphere::fog_color)
        .field("fogStart", &Atmosphere::fog_start)
        .field("fogEnd", &Atmosphere::fog_end);
}

void Atmosphere::awake() { (void)world().system<RenderSystem>(); }

void Atmosphere::apply_to(RenderEnvironment& base) const {
    // Overwrites just these five fields; anything else in base stays as the caller had it.
    base.ambient_sky = ambient_sky;
    base.ambient_ground = ambient_ground;
    base.fog_color = fog_color;
    base.fog_start = fog_start;
    base.fog_end = fog_end;
}

}  // namespace afus
