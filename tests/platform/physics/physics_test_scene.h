// A world of objects with physics components, for the component tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace afus::test {

// Writes every physics event it receives as "enter Other", "stay Other",
// "exit Other", "hit Other", "touch Other", "part Other".
class EventLog : public Component {
    AFUS_COMPONENT(EventLog, Component)
    std::vector<std::string> lines;
    Vec3 last_normal{};     // first contact normal of the last collision call
    Vec3 last_relative{};   // relative velocity of the last collision call

    void on_trigger_enter(Collider& other) override { lines.push_back("enter " + other.object().name()); }
    void on_trigger_stay(Collider& other) override { lines.push_back("stay " + other.object().name()); }
    void on_trigger_exit(Collider& other) override { lines.push_back("exit " + other.object().name()); }
    void on_collision_enter(const Collision& c) override { record("hit", c); }
    void on_collision_stay(const Collision& c) override { record("touch", c); }
    void on_collision_exit(const Collision& c) override { record("part", c); }

    // The lines since the last call, joined with commas.
    std::string take() {
        std::string out;
        for (const std::string& l : lines) out += (out.empty() ? "" : ",") + l;
        lines.clear();
        return out;
    }

private:
    void record(const char* what, const Collision& c) {
        lines.push_back(std::string(what) + " " + c.object->name());
        if (!c.contacts.empty()) last_normal = c.contacts[0].normal;
        last_relative = c.relative_velocity;
    }
};

inline constexpr float kFrame = 0.02f;  // one physics step per frame at the default step

struct PhysicsScene {
    World world;

    PhysicsSystem& physics() { return PhysicsSystem::of(world); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step_frame(kFrame);
    }

    Object& make(const std::string& name, Vec3 position, int layer = 0, Object* parent = nullptr) {
        Object& o = world.create_object(name, parent);
        o.set_layer(layer);
        o.transform().set_position(position);
        return o;
    }
    BoxCollider& box(Object& o, Vec3 size = {1, 1, 1}, bool trigger = false) {
        auto& c = o.add_component<BoxCollider>();
        c.set_size(size);
        c.set_is_trigger(trigger);
        return c;
    }
    // A floor whose top is at y = top.
    Object& floor(float top = 0.0f) {
        Object& o = make("Floor", {0, top - 0.5f, 0});
        box(o, {40, 1, 40});
        return o;
    }
    RigidBody& body(Object& o, bool kinematic = false) {
        auto& rb = o.add_component<RigidBody>();
        rb.set_is_kinematic(kinematic);
        return rb;
    }
};

}  // namespace afus::test
