/*
 * Walks an object along a path of corners over the navigation mesh. Setting a destination only
 * records a request; update then finds the agent's polygon, plans the path, moves along it and
 * turns the object. It works from the foot position, the object's position less base_offset, and
 * polygon_ carries the agent's place on the mesh from one frame to the next. Arrival clears
 * neither the corners nor has_path.
 */
#include "platform/navigation/navigation_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation_local.h"

namespace afus {

AFUS_DEFINE_COMPONENT(NavigationAgent)

void NavigationAgent::describe(Describe<NavigationAgent>& d) {
    d.field("speed", &NavigationAgent::speed)
        .field("angularSpeed", &NavigationAgent::angular_speed)
        .field("acceleration", &NavigationAgent::acceleration)
        .field("stoppingDistance", &NavigationAgent::stopping_distance)
        .field("radius", &NavigationAgent::radius)
        .field("height", &NavigationAgent::height)
        .field("baseOffset", &NavigationAgent::base_offset)
        .field("isStopped", &NavigationAgent::is_stopped)
        .property("destination", &NavigationAgent::destination, &NavigationAgent::set_destination_field)
        .field("remainingDistance", &NavigationAgent::remaining_distance)
        .field("hasPath", &NavigationAgent::has_path)
        .field("pathPending", &NavigationAgent::path_pending)
        .field("velocity", &NavigationAgent::velocity)
        .method("ResetPath", &NavigationAgent::reset_path);
}

namespace {

// Height is left out, so slopes add nothing to path lengths or to the distance travelled.
float horizontal_distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// True means the request was taken, not that a path exists; update drops it when the agent is off
// the mesh. A repeated target is skipped only while a path is held, so after a failed plan the
// same target is searched again.
bool NavigationAgent::set_destination(Vec3 target) {
    if (is_destroyed()) return false;
    // Callers that set the same target every frame (a chase) cost no search.
    if (has_path && !path_pending && (target - destination_).length_squared() < 1e-8f) return true;
    destination_ = target;
    path_pending = true;
    return true;
}

void NavigationAgent::reset_path() {
    corners_.clear();
    corner_ = 0;
    has_path = false;
    path_pending = false;
    remaining_distance = 0;
    current_speed_ = 0;
    velocity = {};
}

// The corners and the destination stay, so the path can be resumed from a standstill.
void NavigationAgent::on_disable() {
    current_speed_ = 0;
    velocity = {};
}

bool NavigationAgent::warp(Vec3 position) {
    NavigationSystem& nav = NavigationSystem::of(world());
    const NavigationMesh* mesh = nav.mesh();
    if (!mesh) {
        nav.warn_no_mesh_once();
        return false;
    }
    Vec3 on_mesh;
    dtPolyRef ref = mesh->nearest(position, {2, std::max(height, 0.5f), 2}, on_mesh);
    if (!ref) return false;
    // Storing the polygon together with its mesh lets the next locate accept it without a search.
    polygon_ = ref;
    located_on_ = mesh;
    transform().set_position(on_mesh + Vec3{0, base_offset, 0});
    reset_path();
    return true;
}

bool NavigationAgent::locate(const NavigationMesh& mesh, Vec3 foot) {
    // The pointer alone could match a new mesh made where a freed one lived;
    // Detour's salted references tell a stale polygon apart.
    if (located_on_ == &mesh && polygon_ &&
        mesh.query().getAttachedNavMesh()->isValidPolyRef(static_cast<dtPolyRef>(polygon_)))
        return true;
    Vec3 on_mesh;
    polygon_ = mesh.nearest(foot, {2, std::max(height, 0.5f), 2}, on_mesh);
    // A failed search leaves this null, so each update tries again, while the flag keeps the
    // warning to one per agent.
    located_on_ = polygon_ ? &mesh : nullptr;
    if (!polygon_ && !warned_off_mesh_) {
        warned_off_mesh_ = true;
        log_warning("NavigationAgent: \"" + object().path() + "\" is not on the navigation mesh; it stays put");
    }
    return polygon_ != 0;
}

void NavigationAgent::plan(Vec3 foot) {
    path_pending = false;
    NavigationPath path;
    path.corners.swap(corners_);  // reuse the corner storage
    bool found = NavigationSystem::of(world()).calculate_path(foot, destination_, path);
    corners_.swap(path.corners);
    // The first corner is where the path begins, so walking aims at the second.
    corner_ = corners_.size() > 1 ? 1 : 0;
    has_path = found && !corners_.empty();
    if (!has_path) corners_.clear();
    remaining_distance = has_path ? distance_left(foot) : 0;
}

float NavigationAgent::distance_left(Vec3 foot) const {
    if (corner_ >= corners_.size()) return 0;
    float d = horizontal_distance(foot, corners_[corner_]);
    for (std::size_t i = corner_ + 1; i < corners_.size(); ++i) d += horizontal_distance(corners_[i - 1], corners_[i]);
    return d;
}

void NavigationAgent::update() {
    NavigationSystem& nav = NavigationSystem::of(world());
    const NavigationMesh* mesh = nav.mesh();
    if (!mesh) {
        if (path_pending || has_path) nav.warn_no_mesh_once();
        path_pending = false;
        has_path = false;
        velocity = {};
        return;
    }
    Vec3 foot = transform().position() - Vec3{0, base_offset, 0};
    if (!locate(*mesh, foot)) {
        velocity = {};
        path_pending = false;
        return;
    }
    // Planning comes before the stop and pause checks, so a stopped agent still gets its has_path
    // and remaining_distance.
    if (path_pending) plan(foot);
    float dt = world().time().delta_time;
    if (!has_path || is_stopped || dt <= 0) {
        velocity = {};
        // A frame of zero length keeps the speed for when time runs again; a stop makes the agent
        // accelerate from 0.
        if (is_stopped) current_speed_ = 0;
        return;
    }
    move(*mesh, foot, dt);
}

void NavigationAgent::move(const NavigationMesh& mesh, Vec3 foot, float dt) {
    float left = distance_left(foot);
    if (left <= stopping_distance + 1e-3f) {
        remaining_distance = left;
        current_speed_ = 0;
        velocity = {};
        return;
    }
    // Brakes so as to stop at the stopping distance, at `acceleration`.
    float brake = std::sqrt(2.0f * std::max(acceleration, 0.01f) * (left - stopping_distance));
    // With acceleration 8 and 1 unit left to the stopping distance, brake is sqrt(16) = 4, which
    // caps the speed even when more is allowed.
    current_speed_ = std::min({current_speed_ + acceleration * dt, speed, brake});
    float travel = std::min(current_speed_ * dt, left - stopping_distance);

    // Walk the corners; several may pass in one frame at high speed.
    Vec3 goal = foot;
    Vec3 heading{};
    // With travel 5 and corners 2 and then 4 units further on, the first is passed with 3 left,
    // which carries the agent 3 of the 4 towards the second.
    while (travel > 0 && corner_ < corners_.size()) {
        Vec3 corner = corners_[corner_];
        float d = horizontal_distance(goal, corner);
        if (d > 1e-5f) heading = Vec3{corner.x - goal.x, 0, corner.z - goal.z} / d;
        if (d <= travel) {
            goal = {corner.x, goal.y, corner.z};
            travel -= d;
            // The index stays on the last corner, so distance_left still measures to it if the
            // surface walk stops short.
            if (corner_ + 1 >= corners_.size()) break;
            ++corner_;
        } else {
            goal += heading * travel;
            travel = 0;
        }
    }

    // Keep to the mesh: the surface walk stops at its edges and gives the height.
    Vec3 result = goal;
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusSucceed(mesh.query().moveAlongSurface(static_cast<dtPolyRef>(polygon_), as_floats(foot),
                                                      as_floats(goal), &mesh.filter(), as_floats(result), visited,
                                                      &nvisited, 16)) &&
        nvisited > 0) {
        // The last polygon listed is the start of the next frame's walk.
        polygon_ = visited[nvisited - 1];
        float h = result.y;
        if (dtStatusSucceed(mesh.query().getPolyHeight(static_cast<dtPolyRef>(polygon_), as_floats(result), &h)))
            result.y = h;
    } else {
        result = foot;
        polygon_ = 0;  // found again on the next update
    }
    // Taken from the real displacement, so an agent held back by an edge reports less than
    // current_speed_.
    velocity = (result - foot) / dt;
    transform().set_position(result + Vec3{0, base_offset, 0});
    remaining_distance = distance_left(result);
    if (heading.length_squared() > 0) turn_towards(heading, dt);
}

void NavigationAgent::turn_towards(Vec3 direction, float dt) {
    constexpr float kDegrees = 57.2957795f;
    Vec3 forward = transform().forward();
    float yaw = std::atan2(forward.x, forward.z) * kDegrees;
    float wanted = std::atan2(direction.x, direction.z) * kDegrees;
    // Brings the turn into -180..180 so that it goes the short way: from 170 to -170 the
    // difference of -340 becomes 20.
    float delta = std::remainder(wanted - yaw, 360.0f);
    float step = std::max(angular_speed, 0.0f) * dt;
    yaw += std::clamp(delta, -step, step);
    // Only yaw is kept; any pitch or roll the object had is lost.
    transform().set_rotation(Quat::from_euler(0, yaw, 0));
}

}  // namespace afus
