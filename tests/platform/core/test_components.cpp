/*
 * Registers Recorder and Quiet as components and names the Recorder fields and methods that tests
 * reach by string.
 */
#include "test_components.h"

namespace afus::test {

AFUS_DEFINE_COMPONENT(Recorder)
AFUS_DEFINE_COMPONENT(Quiet)

void Recorder::describe(Describe<Recorder>& d) {
    d.field("label", &Recorder::label)
        .field("speed", &Recorder::speed)
        .field("target", &Recorder::target)
        .method("Hit", &Recorder::Hit)
        .method("SetSpeed", &Recorder::SetSpeed)
        .method("Aim", &Recorder::Aim);
}

}  // namespace afus::test
