/*
 * Registers the effect components, one type per call: PulseYAndDestroy has its own header, the
 * others share the ambient one. A further effect needs both its header included here and a line in
 * the function.
 */
#include "effects/register.h"

#include "effects/ambient.h"
#include "effects/pulse_y_and_destroy.h"

namespace afus {

void register_effects_components() {
    register_component<PlayerDustTrail>();
    register_component<SimpleDustTrail>();
    register_component<ArrowPulseFade>();
    register_component<FloatingAndFadingArrow>();
    register_component<ZeroPulse>();
    register_component<FullTextureScroller>();
    register_component<AnimationWater>();
    register_component<WaterMovement>();
    register_component<TreeAnimatorRandomizer>();
    register_component<ChangeLightColor>();
    register_component<ShadowOnly>();
    register_component<kircheScrapt>();
    register_component<PulseYAndDestroy>();
}

}  // namespace afus
