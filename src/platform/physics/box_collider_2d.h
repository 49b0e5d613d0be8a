// BoxCollider2D: a box in the XY plane, seen only by the 2D ray
// (PhysicsSystem::raycast_2d). Its object's position, z rotation and x/y
// scale place it.
#pragma once

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace afus {

class PhysicsSystem;

class BoxCollider2D : public Component {
    AFUS_COMPONENT(BoxCollider2D, Component)
    static void describe(Describe<BoxCollider2D>& d);

    // size: (1, 1) metres before scale; offset: (0, 0), local; isTrigger: false.
    Vec2 size() const { return size_; }
    void set_size(Vec2 size);
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);
    bool is_trigger() const { return trigger_; }
    void set_is_trigger(bool trigger);

    FlatBoxId box_id() const { return box_; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PhysicsSystem;
    void refresh();

    Vec2 size_{1, 1};
    Vec2 offset_{};
    bool trigger_ = false;
    FlatBoxId box_;
};

}  // namespace afus
