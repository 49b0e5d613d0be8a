/*
 * A zone's bound operation runs only while its flag is up: the player's entry raises the flag, the
 * exit lowers it, and a call made in between does the work. PlayerZoneFlag writes the flag through
 * zone_flag(), which each derived zone ties to its own field. References are resolved at each use
 * and an unresolved one is skipped, so the remaining steps still run.
 */
#include "puzzles/activations/zones.h"

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PlayerZoneFlag)
AFUS_DEFINE_COMPONENT(activeKeyyyy)
AFUS_DEFINE_COMPONENT(aCTIVlWARDDD)
AFUS_DEFINE_COMPONENT(ActiveLhajraa)
AFUS_DEFINE_COMPONENT(activeObjecttt)
AFUS_DEFINE_COMPONENT(trueeKeyyy)

namespace {

void show(const ObjectRef& r, bool shown) {
    if (Object* o = r.get()) o->set_active(shown);
}

// Turns off the box alone; the object itself stays active.
void disable_box(const ObjectRef& r) {
    if (Object* o = r.get())
        if (BoxCollider* box = o->get_component<BoxCollider>()) box->set_enabled(false);
}

}  // namespace

void PlayerZoneFlag::on_trigger_enter(Collider& other) {
    if (other.object().compare_tag("Player")) zone_flag() = true;
}

void PlayerZoneFlag::on_trigger_exit(Collider& other) {
    if (other.object().compare_tag("Player")) zone_flag() = false;
}

void activeKeyyyy::describe(Describe<activeKeyyyy>& d) {
    AFUS_FIELD(d, hh);
    AFUS_FIELD(d, button);
    AFUS_FIELD(d, cadna);
    AFUS_FIELD(d, text);
    AFUS_FIELD(d, thit);
    AFUS_FIELD(d, door);
    d.method("ActiveKey", &activeKeyyyy::ActiveKey);
}

// Nothing records that the lock was opened, so a second call with the player still inside repeats
// each step, the door's "1" included.
void activeKeyyyy::ActiveKey() {
    if (!hh) return;
    show(button, false);
    show(cadna, false);
    show(thit, false);
    disable_box(text);
    if (Animator* a = door.get()) a->play("1");
}

void aCTIVlWARDDD::describe(Describe<aCTIVlWARDDD>& d) {
    AFUS_FIELD(d, hh);
    AFUS_FIELD(d, button);
    AFUS_FIELD(d, WARDA);
    AFUS_FIELD(d, NAHLA);
    AFUS_FIELD(d, WARDA2);
    AFUS_FIELD(d, text);
    AFUS_FIELD(d, thit);
    d.method("ActiveKey", &aCTIVlWARDDD::ActiveKey);
}

void aCTIVlWARDDD::ActiveKey() {
    if (!hh) return;
    show(WARDA, true);
    show(NAHLA, true);
    show(WARDA2, false);
    show(thit, false);
    disable_box(text);
}

void ActiveLhajraa::describe(Describe<ActiveLhajraa>& d) {
    AFUS_FIELD(d, hh);
    AFUS_FIELD(d, OBJ);
    AFUS_FIELD(d, button);
    d.method("ActiveLhajra", &ActiveLhajraa::ActiveLhajra);
}

void ActiveLhajraa::ActiveLhajra() {
    if (!hh) return;
    show(OBJ, true);
    show(button, false);
}

void activeObjecttt::describe(Describe<activeObjecttt>& d) { AFUS_FIELD(d, Active); }

void trueeKeyyy::describe(Describe<trueeKeyyy>& d) {
    AFUS_FIELD(d, key);
    AFUS_FIELD(d, dd);
}

void trueeKeyyy::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("bb")) return;
    // The two calls below read this component's fields after destroy(), so they rely on it staying
    // alive until the handler returns.
    world().destroy(object());
    show(key, true);
    show(dd, true);
}

}  // namespace afus
