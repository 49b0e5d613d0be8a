/*
 * Runs a countdown that Achee refills and update drains.
 */
#include "context/kol_yal_facron.h"

#include <algorithm>

#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(KolYalFacron)

void KolYalFacron::describe(Describe<KolYalFacron>& d) { d.method("Achee", &KolYalFacron::Achee); }

void KolYalFacron::Achee() { remaining_ = kCountdown; }

void KolYalFacron::update() {
    // With 0.01 s left and a 0.02 s frame, max gives 0 rather than -0.01.
    if (remaining_ > 0) remaining_ = std::max(0.0f, remaining_ - world().time().delta_time);
}

}  // namespace afus
