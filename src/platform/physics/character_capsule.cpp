/*
 * Connects the capsule component to the character the physics world holds for it. Setters store
 * the value first and pass it on only while character_ is set: height, radius and centre through
 * PhysicsSystem::character_shape_changed, the other three straight to the server. In move() the
 * transforms are synced into physics, the server moves the character, and the position it reached
 * is written back to the transform.
 */
#include "platform/physics/character_capsule.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(CharacterCapsule)

void CharacterCapsule::describe(Describe<CharacterCapsule>& d) {
    d.property("height", &CharacterCapsule::height, &CharacterCapsule::set_height)
        .property("radius", &CharacterCapsule::radius, &CharacterCapsule::set_radius)
        .property("center", &CharacterCapsule::center, &CharacterCapsule::set_center)
        .property("stepOffset", &CharacterCapsule::step_offset, &CharacterCapsule::set_step_offset)
        .property("slopeLimit", &CharacterCapsule::slope_limit, &CharacterCapsule::set_slope_limit)
        .property("skinWidth", &CharacterCapsule::skin_width, &CharacterCapsule::set_skin_width);
}

void CharacterCapsule::apply_shape() {
    if (!character_.is_null()) PhysicsSystem::of(world()).character_shape_changed(*this);
}

void CharacterCapsule::set_height(float height) {
    if (height_ == height) return;
    height_ = height;
    apply_shape();
}

void CharacterCapsule::set_radius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    apply_shape();
}

void CharacterCapsule::set_center(Vec3 center) {
    if (center_.exactly_equals(center)) return;
    center_ = center;
    apply_shape();
}

void CharacterCapsule::set_step_offset(float step_offset) {
    step_offset_ = step_offset;
    if (!character_.is_null()) PhysicsSystem::of(world()).server().set_character_step_offset(character_, step_offset);
}

void CharacterCapsule::set_slope_limit(float degrees) {
    slope_limit_ = degrees;
    if (!character_.is_null()) PhysicsSystem::of(world()).server().set_character_slope_limit(character_, degrees);
}

void CharacterCapsule::set_skin_width(float skin_width) {
    skin_width_ = skin_width;
    if (!character_.is_null()) PhysicsSystem::of(world()).server().set_character_skin_width(character_, skin_width);
}

std::uint8_t CharacterCapsule::move(Vec3 delta) {
    // A move refused here returns before anything is written, so velocity_ still holds the figure
    // from the last move that ran.
    if (character_.is_null() || !is_active_and_enabled()) return kCollidedNone;
    PhysicsSystem& physics = PhysicsSystem::of(world());
    // Whatever moved since (the capsule's own object included) is seen first.
    physics.sync_transforms();
    PhysicsWorld& server = physics.server();
    Vec3 before = server.character_position(character_);
    std::uint8_t flags = server.move_character(character_, delta);
    Vec3 after = server.character_position(character_);
    // Velocity comes from the distance covered, not the distance asked for: a 0.1 m delta stopped
    // after 0.04 m in a 0.02 s frame gives 2 m/s, not 5. A frame time of zero gives zero velocity
    // instead of a division by zero. A second move in the same frame replaces the figure.
    float dt = world().time().delta_time;
    velocity_ = dt > 0 ? (after - before) / dt : Vec3{};
    // The server's position goes to the object as it is, without taking center_ off, and the same
    // value is kept here to match the transform.
    known_position_ = after;
    transform().set_position(after);
    return flags;
}

bool CharacterCapsule::is_grounded() const {
    return !character_.is_null() && PhysicsSystem::of(world()).server().character_grounded(character_);
}

std::uint8_t CharacterCapsule::collision_flags() const {
    if (character_.is_null()) return kCollidedNone;
    return PhysicsSystem::of(world()).server().character_collision_flags(character_);
}

void CharacterCapsule::on_enable() { PhysicsSystem::of(world()).character_enabled(*this); }
void CharacterCapsule::on_disable() { PhysicsSystem::of(world()).character_disabled(*this); }
void CharacterCapsule::on_destroy() { PhysicsSystem::of(world()).character_destroyed(*this); }

}  // namespace afus
