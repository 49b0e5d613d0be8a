/*
 * Passes this object's pose, size and layer to a flat box in the physics server each time refresh
 * runs. PhysicsSystem is told to add the box on enable and to remove it on disable or destroy;
 * while box_ is null the setters only store their values.
 */
#include "platform/physics/box_collider_2d.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(BoxCollider2D)

void BoxCollider2D::describe(Describe<BoxCollider2D>& d) {
    d.property("size", &BoxCollider2D::size, &BoxCollider2D::set_size)
        .property("offset", &BoxCollider2D::offset, &BoxCollider2D::set_offset)
        .property("isTrigger", &BoxCollider2D::is_trigger, &BoxCollider2D::set_is_trigger);
}

void BoxCollider2D::set_size(Vec2 size) {
    size_ = size;
    refresh();
}

void BoxCollider2D::set_offset(Vec2 offset) {
    offset_ = offset;
    refresh();
}

void BoxCollider2D::set_is_trigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (box_.is_null()) return;
    // Rare: rebuild rather than carry a setter for it.
    PhysicsSystem::of(world()).flat_box_removed(*this);
    // trigger_ already holds the new value when the box is added again.
    PhysicsSystem::of(world()).flat_box_enabled(*this);
}

void BoxCollider2D::refresh() {
    if (box_.is_null()) return;
    const Transform& t = transform();
    Vec3 p = t.position(), s = t.lossy_scale();
    float angle = t.euler_angles().z;
    float c = std::cos(angle * kDegToRad), sn = std::sin(angle * kDegToRad);
    Vec2 off{offset_.x * s.x, offset_.y * s.y};
    // The scaled offset is turned about z: position (0, 0), offset (1, 0), x scale 2 and 90
    // degrees put the centre at (0, 2).
    Vec2 center{p.x + c * off.x - sn * off.y, p.y + sn * off.x + c * off.y};
    PhysicsWorld& server = PhysicsSystem::of(world()).server();
    server.set_flat_box_pose(box_, center, angle);
    // The size drops the sign of the scale but the offset keeps it, so mirroring moves an offset
    // box to the other side.
    server.set_flat_box_size(box_, {size_.x * std::fabs(s.x), size_.y * std::fabs(s.y)});
    server.set_flat_box_layer(box_, object().layer());
}

void BoxCollider2D::on_enable() { PhysicsSystem::of(world()).flat_box_enabled(*this); }
void BoxCollider2D::on_disable() { PhysicsSystem::of(world()).flat_box_removed(*this); }
void BoxCollider2D::on_destroy() { PhysicsSystem::of(world()).flat_box_removed(*this); }

}  // namespace afus
