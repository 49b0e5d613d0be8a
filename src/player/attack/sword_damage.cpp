/*
 * Turns a trigger contact during a swing into one named call on the object touched, the method
 * being picked from kOperations through the lookups of strike_targets.
 */
#include "player/attack/sword_damage.h"

#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "player/attack/strike_targets.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SwordDamage)

void SwordDamage::describe(Describe<SwordDamage>& d) {
    AFUS_FIELD(d, damage);
    AFUS_FIELD(d, SS);
}

bool SwordDamage::swinging() const {
    Component* flag = SS.get();
    return flag && attack::read_bool_field(*flag, "attack");
}

void SwordDamage::on_trigger_stay(Collider& other) {
    if (!swinging()) return;
    Object& target = other.object();
    // Table order decides, not the order of components on the object: one with both Health and
    // StatueMovement gets only TakeDamage.
    for (const Operation& op : kOperations) {
        Component* c = attack::first_component_named(target, op.type);
        if (!c) continue;
        if (op.method == "TakeDamage")
            c->call_method(op.method, Value::number(damage));
        else
            c->call_method(op.method);
        return;
    }
}

}  // namespace afus
