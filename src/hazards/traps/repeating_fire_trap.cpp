#include "hazards/traps/repeating_fire_trap.h"

#include "platform/core/object.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RepeatingFireTrap)

void RepeatingFireTrap::describe(Describe<RepeatingFireTrap>& d) {
    AFUS_FIELD(d, fireEffect);
    AFUS_FIELD(d, delayedObject);
    AFUS_FIELD(d, delayToShow);
    AFUS_FIELD(d, activeDuration);
    AFUS_FIELD(d, cycleInterval);
    AFUS_FIELD(d, fireSound);
}

void RepeatingFireTrap::start() { start_sequence(FireTrapCycle()); }

namespace {
void show(const ObjectRef& o, bool active) {
    if (Object* obj = o.get()) obj->set_active(active);
}
}  // namespace

Sequence RepeatingFireTrap::FireTrapCycle() {
    for (;;) {
        // Kindling: the flames only.
        show(fireEffect, true);
        if (AudioSource* s = fireSound.get(); s && !s->is_playing()) s->play();
        show(delayedObject, false);
        co_await wait_seconds(delayToShow);

        // Burning.
        show(delayedObject, true);
        co_await wait_seconds(activeDuration);

        // Quiet: read again each cycle, so a scene that changes the timings
        // mid-level is followed from the next cycle on.
        show(delayedObject, false);
        if (AudioSource* s = fireSound.get()) s->stop();
        show(fireEffect, false);
        float rest = cycleInterval - (delayToShow + activeDuration);
        if (rest > 0) co_await wait_seconds(rest);
    }
}

}  // namespace afus
