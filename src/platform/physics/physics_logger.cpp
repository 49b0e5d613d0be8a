/*
 * Turns the physics events an object receives into log lines that pair its own name with the other
 * object's. Trigger entry and exit are written unconditionally, while stays and contacts first
 * check their own settings, both off by default. All five handlers end in the same write method,
 * which keeps the wording uniform.
 */
#include "platform/physics/physics_logger.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PhysicsLogger)

void PhysicsLogger::describe(Describe<PhysicsLogger>& d) {
    d.field("logStay", &PhysicsLogger::log_stay).field("logContacts", &PhysicsLogger::log_contacts);
}

void PhysicsLogger::write(const Object& other, const char* what) const {
    log_message(object().name() + ": " + other.name() + " " + what);
}

void PhysicsLogger::on_trigger_enter(Collider& other) { write(other.object(), "entered"); }
void PhysicsLogger::on_trigger_exit(Collider& other) { write(other.object(), "left"); }

void PhysicsLogger::on_trigger_stay(Collider& other) {
    if (log_stay) write(other.object(), "stays");
}

void PhysicsLogger::on_collision_enter(const Collision& collision) {
    if (log_contacts) write(*collision.object, "hit");
}

void PhysicsLogger::on_collision_exit(const Collision& collision) {
    if (log_contacts) write(*collision.object, "parted");
}

}  // namespace afus
