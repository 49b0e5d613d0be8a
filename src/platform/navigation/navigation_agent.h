// NavigationAgent: walks its object along a path on the navigation mesh.
//
// NavigationAgent, in order:
//   settings   speed, angular_speed, acceleration, stopping_distance, radius,
//              height, base_offset, is_stopped
//   target     destination (writing it, from a scene file or a scenario's
//              "set", sends the agent there as set_destination does)
//   state      remaining_distance, has_path, path_pending, velocity
//   phases     update (plans a pending path, then moves and turns)
//   entry      set_destination, reset_path, warp
//
// The path is planned on the agent's next update after a new destination
// (path_pending until then). A destination off the mesh is replaced by the
// nearest mesh point; one the mesh cannot reach by the nearest reachable point
// (the agent walks there and stops). The object moves only where the mesh goes:
// its position is pulled along the mesh surface every frame. Without a mesh
// the system logs one warning and the agent stays put.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class NavigationMesh;

class NavigationAgent : public Component {
    AFUS_COMPONENT(NavigationAgent, Component)
    static void describe(Describe<NavigationAgent>& d);

    // ---- settings
    float speed = 3.5f;              // top speed, metres per scaled second
    float angular_speed = 120.0f;    // turning, degrees per scaled second (about the vertical axis)
    float acceleration = 8.0f;       // metres per second squared, speeding up and braking at the end
    float stopping_distance = 0.0f;  // metres short of the destination where it stops
    float radius = 0.5f;             // metres; the mesh itself is eroded by NavigationSettings::agent_radius
    float height = 2.0f;             // metres; how far above or below the mesh the agent may stand
    float base_offset = 0.0f;        // metres from the mesh surface up to the object's origin
    bool is_stopped = false;         // true holds the agent where it is, keeping its path

    // ---- target
    Vec3 destination() const { return destination_; }

    // ---- state (written by the agent every frame)
    float remaining_distance = 0.0f;  // along the path from the agent to its end; 0 without a path
    bool has_path = false;
    bool path_pending = false;
    Vec3 velocity{};                  // metres per second over the last frame

    // ---- phases
    void update() override;
    void on_disable() override;

    // ---- entry points
    // False when no destination can be taken (the agent is being destroyed).
    bool set_destination(Vec3 target);
    void reset_path();
    // Moves at once to the nearest mesh point of `position`, dropping the
    // path; false (nothing moves) when there is no mesh point near it.
    bool warp(Vec3 position);

private:
    void set_destination_field(Vec3 target) { set_destination(target); }
    bool locate(const NavigationMesh& mesh, Vec3 foot);
    void plan(Vec3 foot);
    void move(const NavigationMesh& mesh, Vec3 foot, float dt);
    void turn_towards(Vec3 direction, float dt);
    float distance_left(Vec3 foot) const;

    Vec3 destination_{};
    std::vector<Vec3> corners_;
    std::size_t corner_ = 0;     // the corner walked towards
    float current_speed_ = 0.0f;
    std::uint64_t polygon_ = 0;  // the mesh polygon under the agent
    const NavigationMesh* located_on_ = nullptr;
    bool warned_off_mesh_ = false;
};

}  // namespace afus
