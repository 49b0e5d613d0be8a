// Atmosphere: a scene's own air and sky light, the part of the world's
// RenderEnvironment that differs from level to level (a morning valley, a
// temple's gloom, a volcano's haze).
//
// Each frame the renderer takes the first enabled Atmosphere on an active
// object and draws with its values over the world's environment; with none,
// the world's environment as it is. Nothing is written back, so a scene
// loaded after one with an Atmosphere does not keep its light.
//
// Fog blends every surface towards fogColor from fogStart to fogEnd metres
// from the camera; fogEnd at or below fogStart turns it off. Give the main
// camera's backgroundColor the same colour so far surfaces melt into the sky.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

struct RenderEnvironment;

class Atmosphere : public Component {
    AFUS_COMPONENT(Atmosphere, Component)
    static void describe(Describe<Atmosphere>& d);

    // ---- settings (the defaults are the world's own environment)
    Color ambient_sky{0.52f, 0.56f, 0.66f, 1};     // "ambientSky": light from above
    Color ambient_ground{0.30f, 0.27f, 0.24f, 1};  // "ambientGround": light from below
    Color fog_color{0.56f, 0.71f, 0.86f, 1};       // "fogColor"
    float fog_start = 30;                          // "fogStart", metres from the camera
    float fog_end = 120;                           // "fogEnd", metres; <= fogStart: no fog

    // ---- phases
    void awake() override;  // makes sure the world draws

    // ---- queries
    // `base` with this atmosphere's light and fog in place of its own.
    void apply_to(RenderEnvironment& base) const;
};

}  // namespace afus
