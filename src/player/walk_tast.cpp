/*
 * Moves and turns a character capsule from the raw move axes, keeping the vertical speed by hand
 * in ySpeed. Each update adds gravity, lets the ground and jump times override the result, then
 * makes one move and turns towards the input.
 */
#include "player/walk_tast.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(WalkTast)

void WalkTast::describe(Describe<WalkTast>& d) {
    AFUS_FIELD(d, maximumSpeed);
    AFUS_FIELD(d, rotationSpeed);
    AFUS_FIELD(d, jumpSpeed);
    AFUS_FIELD(d, jumpButtonGracePeriod);
    AFUS_FIELD(d, characterController);
    AFUS_FIELD(d, ySpeed);
    AFUS_FIELD(d, originalStepOffset);
}

void WalkTast::start() {
    if (!characterController) characterController = object().get_component<CharacterCapsule>();
    // Read before update can set the offset to 0 in mid-air, so the real value is there to
    // restore.
    if (CharacterCapsule* cc = characterController.get()) originalStepOffset = cc->step_offset();
}

void WalkTast::update() {
    CharacterCapsule* cc = characterController.get();
    if (!cc) return;
    const InputSystem& input = world().system<InputSystem>();
    const float h = input.axis_raw("Horizontal");
    const float v = input.axis_raw("Vertical");
    // The cap stops diagonals from being faster: (1, 1) has length 1.41 and is cut to 1, while
    // (0.3, 0.4) keeps 0.5.
    float magnitude = std::min(1.0f, std::sqrt(h * h + v * v));
    if (input.key_held(Key::LeftShift) || input.key_held(Key::RightShift)) magnitude *= 0.5f;
    const Vec3 direction = Vec3{h, 0, v}.normalized();

    const float dt = world().time().delta_time;
    ySpeed += PhysicsSystem::of(world()).gravity().y * dt;

    const float now = static_cast<float>(world().time().time);
    if (cc->is_grounded()) lastGroundedTime = now;
    if (input.device_button_pressed("Jump")) jumpButtonPressedTime = now;

    if (lastGroundedTime && now - *lastGroundedTime <= jumpButtonGracePeriod) {
        cc->set_step_offset(originalStepOffset);
        // Drops the fall speed gathered so far; the slight downward speed keeps the capsule
        // pressed to the ground.
        ySpeed = -0.5f;
        // Press and ground contact may come in either order: with a period of 0.2 s, a press at
        // 3.0 and a landing at 3.15 still jump.
        if (jumpButtonPressedTime && now - *jumpButtonPressedTime <= jumpButtonGracePeriod) {
            ySpeed = jumpSpeed;
            // Left set, this time would bring the next frame back into this branch and replace the
            // jump speed with -0.5.
            lastGroundedTime.reset();
            jumpButtonPressedTime.reset();
        }
    } else {
        // No stepping up ledges in mid-air.
        cc->set_step_offset(0);
    }

    Vec3 velocity = direction * (magnitude * maximumSpeed);
    velocity.y = ySpeed;
    cc->move(velocity * dt);

    // Without input there is no direction to look along, so the facing stays.
    if (direction.length_squared() >= 1e-10f) {
        Quat target = Quat::look_rotation(direction, Vec3::up());
        transform().set_rotation(rotate_towards(transform().rotation(), target, rotationSpeed * dt));
    }
}

}  // namespace afus
