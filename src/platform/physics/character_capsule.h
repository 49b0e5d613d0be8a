// CharacterCapsule: the kinematic capsule mover (the player's body).
//
// move(delta) slides the capsule against solid colliders, steps up ledges up
// to stepOffset, climbs slopes up to slopeLimit, keeps skinWidth from what it
// touches, and moves the object's transform with it. Bodies do not push it and
// it pushes nothing; it counts as a body for trigger events and queries see
// it. Disabled, it has no collision and no triggers, and moves do nothing.
#pragma once

#include "platform/physics/colliders.h"

namespace afus {

class CharacterCapsule : public Collider {
    AFUS_COMPONENT(CharacterCapsule, Collider)
    static void describe(Describe<CharacterCapsule>& d);

    // ---- settings (every setter is cheap when the value does not change,
    // so owners may set them every frame)
    float height() const { return height_; }            // height: 2 m, end caps included
    void set_height(float height);
    float radius() const { return radius_; }            // radius: 0.5 m
    void set_radius(float radius);
    Vec3 center() const { return center_; }             // center: (0, 0, 0), local
    void set_center(Vec3 center);
    float step_offset() const { return step_offset_; }  // stepOffset: 0.3 m
    void set_step_offset(float step_offset);
    float slope_limit() const { return slope_limit_; }  // slopeLimit: 45 degrees
    void set_slope_limit(float degrees);
    float skin_width() const { return skin_width_; }    // skinWidth: 0.08 m
    void set_skin_width(float skin_width);

    // ---- entry points
    // Metres in world space, not scaled by time. Returns CollisionFlags bits.
    std::uint8_t move(Vec3 delta);
    // ---- queries
    bool is_grounded() const;                // the last move touched something below
    std::uint8_t collision_flags() const;
    Vec3 velocity() const { return velocity_; }  // the last move over the frame time, m/s
    CharacterId character_id() const { return character_; }

    ColliderKind kind() const override { return ColliderKind::Character; }
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    bool geometry(Vec3, ShapeGeometry&, std::vector<Vec3>&) const override { return false; }
    Vec3 local_center() const override { return center_; }

private:
    friend class PhysicsSystem;
    void apply_shape();

    float height_ = 2.0f;
    float radius_ = 0.5f;
    Vec3 center_{};
    float step_offset_ = 0.3f;
    float slope_limit_ = 45.0f;
    float skin_width_ = 0.08f;

    CharacterId character_;
    Vec3 known_position_{};  // where the capsule last put the transform
    Vec3 velocity_{};
};

}  // namespace afus
