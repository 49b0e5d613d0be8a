#include "player/wall_climb.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(WallClimb)

void WallClimb::describe(Describe<WallClimb>& d) {
    AFUS_FIELD(d, climbSpeed);
    AFUS_FIELD(d, wallCheckDistance);
    AFUS_FIELD(d, wallLayer);
    // In the order of enum class Key; the names are those of key_name().
    d.enumeration("climbKey", &WallClimb::climbKey,
                     {"Space", "A",     "B",          "C",          "D",      "E",      "F",   "G",  "H",  "I",
                      "J",     "K",     "L",          "M",          "N",      "O",      "P",   "Q",  "R",  "S",
                      "T",     "U",     "V",          "W",          "X",      "Y",      "Z",   "0",  "1",  "2",
                      "3",     "4",     "5",          "6",          "7",      "8",      "9",   "Left", "Right", "Up",
                      "Down",  "LeftShift", "RightShift", "Escape", "Return", "Tab",    "F1",  "F2", "F3", "F4",
                      "F5",    "F6",    "F7",         "F8",         "F9",     "F10",    "F11", "F12"});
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
        velocity = {0, physics.gravity().y * dt, 0};
    }
    cc->move(velocity * dt);
}

}  // namespace afus
