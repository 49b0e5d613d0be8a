#include "progress/sihaaa.h"

#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(Sihaaa)

void Sihaaa::describe(Describe<Sihaaa>& d) {
    AFUS_FIELD(d, cr1);
    AFUS_FIELD(d, cr2);
    AFUS_FIELD(d, cr3);
    AFUS_FIELD(d, panar);
    AFUS_FIELD(d, instichans);
    AFUS_FIELD(d, forsa);
    AFUS_FIELD(d, lastForsa);
    d.method("nakseForsa", &Sihaaa::nakseForsa).method("forasThalatha", &Sihaaa::forasThalatha);
}

void Sihaaa::start() {
    forsa = prefs().get_int(progress_keys::lives, progress_keys::lives_default);
    lastForsa = forsa;
    refresh_icons();
}

void Sihaaa::update() {
    if (forsa == lastForsa) return;
    refresh_icons();
    prefs().set_int(progress_keys::lives, forsa);
    progress_keys::flush_progress();
    // Even when the flush failed: the value stays pending in memory and the
    // next flush by anyone writes it, so retrying every frame would only log.
    lastForsa = forsa;
}

void Sihaaa::nakseForsa() {
    --forsa;
    if (Object* o = panar.get()) o->set_active(false);
    if (Object* o = instichans.get()) o->set_active(false);
}

void Sihaaa::forasThalatha() { forsa = 3; }

void Sihaaa::refresh_icons() {
    Object* icons[] = {cr1.get(), cr2.get(), cr3.get()};
    for (Object* icon : icons)
        if (icon) icon->set_active(false);
    if (icons[0] && forsa >= 1) icons[0]->set_active(true);
    if (icons[1] && forsa >= 2) icons[1]->set_active(true);
    if (icons[2] && forsa == 3) icons[2]->set_active(true);
}

}  // namespace afus
