// Light: a directional light (the sun: only its rotation matters) or a point
// light (a torch: position and range). Lights add up; the world's ambient
// light (RenderEnvironment) fills what they miss.
//
// The first directional light with shadows on throws shadows from every
// renderer that casts them, within a distance in front of each camera.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

enum class LightKind { Directional, Point };

class Light : public Component {
    AFUS_COMPONENT(Light, Component)
    static void describe(Describe<Light>& d);

    // ---- settings
    LightKind kind = LightKind::Directional;  // "kind": directional or point
    Color color = Color::white();             // "color"; torches change it at run time
    float intensity = 1;                      // multiplies the colour
    float range = 10;                         // point lights: metres to where the light ends
    bool shadows = true;                      // directional lights only

    void awake() override;  // makes sure the world draws

    // The light's direction of travel (its forward), for directional lights.
    Vec3 direction() const;
};

}  // namespace afus
