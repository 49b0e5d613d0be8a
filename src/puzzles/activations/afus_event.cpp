#include "puzzles/activations/afus_event.h"

#include "platform/core/reflect.h"

namespace afus {

AFUS_DEFINE_COMPONENT(AfusEvent)

void AfusEvent::describe(Describe<AfusEvent>& d) {
    AFUS_FIELD(d, onAfus);
    AFUS_FIELD(d, presses);
    d.method("Afus", &AfusEvent::Afus);
}

void AfusEvent::Afus() {
    // Switched off, it is off: a designer disables it to retire the hand's job.
    if (!enabled()) return;
    ++presses;
    onAfus.invoke();
}

}  // namespace afus
