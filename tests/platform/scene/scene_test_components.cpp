/*
 * Defines the test components and lists, under the names used in scene files, the Probe fields and
 * methods that can be set or bound.
 */
#include "scene_test_components.h"

namespace afus::test {

AFUS_DEFINE_COMPONENT(Probe)
AFUS_DEFINE_COMPONENT(Marker)

void Probe::describe(Describe<Probe>& d) {
    // pokes, awakes and aimed are left out, so they change through calls alone. The enumeration
    // names follow the order of Mode: Run is second in both lists, with value 1.
    d.field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("point", &Probe::point)
        .field("turn", &Probe::turn)
        .field("tint", &Probe::tint)
        .enumeration("mode", &Probe::mode, {"Walk", "Run", "Fly"})
        .field("target", &Probe::target)
        .field("other", &Probe::other)
        .field("controller", &Probe::controller)
        .field("mask", &Probe::mask)
        .field("weights", &Probe::weights)
        .field("points", &Probe::points)
        .field("cameraSettings", &Probe::cameraSettings)
        .field("onHit", &Probe::onHit)
        .method("Poke", &Probe::Poke)
        .method("Fire", &Probe::Fire)
        .method("SetFlag", &Probe::SetFlag)
        .method("SetCount", &Probe::SetCount)
        .method("SetSpeed", &Probe::SetSpeed)
        .method("SetLabel", &Probe::SetLabel)
        .method("Aim", &Probe::Aim);
}

}  // namespace afus::test
