/*
 * Each frame, one ray along the object's forward axis and the state of the climb key together
 * choose between two vertical velocities, and the capsule is moved by the result. Nothing carries
 * over between frames: velocity and isClimbing are overwritten on each update that finds a
 * controller.
 */
#include "player/wall_climb.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "player/key_field.h"

namespace afus {

AFUS_DEFINE_COMPONENT(WallClimb)

void WallClimb::describe(Describe<WallClimb>& d) {
    AFUS_FIELD(d, climbSpeed);
    AFUS_FIELD(d, wallCheckDistance);
    AFUS_FIELD(d, wallLayer);
    describe_key_field(d, "climbKey", &WallClimb::climbKey);
    AFUS_FIELD(d, controller);
    AFUS_FIELD(d, velocity);
    AFUS_FIELD(d, isClimbing);
}

void WallClimb::start() {
    if (!controller) controller = object().get_component<CharacterCapsule>();
}

void WallClimb::update() {
    CharacterCapsule* cc = controller.get();
    if (!cc) return;
    PhysicsSystem& physics = PhysicsSystem::of(world());
    const float dt = world().time().delta_time;
    const bool wall = physics.raycast(transform().position(), transform().forward(), wallCheckDistance, wallLayer)
                          .has_value();
    if (wall && world().system<InputSystem>().key_held(climbKey)) {
        isClimbing = true;
        velocity = Vec3::up() * climbSpeed;
    } else {
        isClimbing = false;
        // With gravity y at -10 and dt at 0.02 this gives -0.2, and the move below multiplies by
        // dt again: -0.004 for the frame.
        velocity = {0, physics.gravity().y * dt, 0};
    }
    cc->move(velocity * dt);
}

}  // namespace afus
