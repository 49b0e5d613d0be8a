/*
 * Drives a body from the input devices: the axes become a force, while the arrow keys turn the
 * transform directly. Without a body, update skips the turn as well.
 */
#include "player/walk_script.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(WalkScript)

void WalkScript::describe(Describe<WalkScript>& d) {
    AFUS_FIELD(d, speed);
    AFUS_FIELD(d, rotationSpeed);
    AFUS_FIELD(d, rb);
}

void WalkScript::start() {
    if (!rb) rb = object().get_component<RigidBody>();
}

void WalkScript::update() {
    RigidBody* body = rb.get();
    if (!body) return;
    const InputSystem& input = world().system<InputSystem>();
    const float h = input.device_axis("Horizontal");
    const float v = input.device_axis("Vertical");
    // The push is along world x and z, so spinning the object does not change its direction.
    body->add_force({h * speed, 0, v * speed});
    if (input.key_held(Key::Left) || input.key_held(Key::Right))
        transform().rotate_local({0, rotationSpeed * world().time().delta_time, 0});
}

}  // namespace afus
