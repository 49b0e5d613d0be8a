// NavigationSystem: the navigation mesh of the loaded scene and the path
// queries on it.
//
// Index: NavigationSettings, NavigationPath, NavigationSystem (the mesh,
// queries, the frame loop, the cache).
//
// Sources: every enabled, non-trigger collider with no RigidBody on its
// object or above it (so moving bodies and the character capsule stay out),
// on a layer in `source_layers`, unless a NavigationSurface on the object or
// an ancestor says otherwise; objects carrying a NavigationAgent never count.
// Boxes keep their rotation; spheres and capsules count as their bounding
// box; mesh colliders add their built-in mesh.
//
// When: after a scene load the mesh is made on the first frame (begin_frame)
// if the scene holds an agent or a surface, or on the first query, whichever
// comes first. Moving static geometry later does not change it: call rebuild().
//
// Cache: meshes are kept per process, keyed by a hash of the source geometry
// and the settings, so reloading a scene (a death) builds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/world.h"

namespace afus {

class NavigationMesh;  // navigation_local.h

// ---------------------------------------------------------------- NavigationSettings
// How the mesh is made: for one kind of walker, in metres and degrees.
struct NavigationSettings {
    float agent_radius = 0.5f;    // the mesh keeps this far from walls
    float agent_height = 2.0f;    // lower ceilings are not walkable
    float max_climb = 0.4f;       // steps up to this height are walkable
    float max_slope = 45.0f;      // degrees from level
    float cell_size = 0.15f;      // horizontal sampling; finer is slower to build
    float cell_height = 0.1f;     // vertical sampling
    LayerMask source_layers = LayerMask::everything();
    bool operator==(const NavigationSettings&) const = default;
};

// ---------------------------------------------------------------- NavigationPath
enum class PathStatus { Complete, Partial, Invalid };

struct NavigationPath {
    PathStatus status = PathStatus::Invalid;
    std::vector<Vec3> corners;  // from the start point to the end point, on the mesh
    float length() const;
};

// ---------------------------------------------------------------- NavigationSystem
class NavigationSystem : public WorldSystem {
public:
    static constexpr int frame_order = system_order::navigation;
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;
    static NavigationSystem& of(World& world) { return world.system<NavigationSystem>(); }

    // ---- settings (a change makes the mesh again on next use)
    const NavigationSettings& settings() const { return settings_; }
    void set_settings(const NavigationSettings& settings);

    // ---- the mesh
    // Made (or taken from the cache) when stale; false when the scene has no
    // walkable source geometry.
    bool has_mesh();
    // Forget the current mesh; the next use collects the sources again.
    void rebuild() { stale_ = true; mesh_.reset(); }
    // How many meshes were built by Recast in this process (the cache test
    // and the benchmark read it).
    static std::uint64_t meshes_built();
    static void clear_cache();
    // The mesh in use, for agents (null when there is none).
    const NavigationMesh* mesh();

    // ---- queries (positions in world space)
    // Nearest point on the mesh within `max_distance` (horizontally and
    // vertically) of `position`.
    std::optional<Vec3> sample_position(Vec3 position, float max_distance);
    // From the nearest mesh point of `from` towards `to`. When `to` cannot be
    // reached the path ends at the reachable point nearest to it (Partial).
    // `out` keeps its capacity, so a reused path allocates nothing.
    bool calculate_path(Vec3 from, Vec3 to, NavigationPath& out);

    // ---- frame loop
    void begin_frame(World& world) override;
    void before_clear(World& world) override;

    // One warning per scene when agents want a mesh that is not there.
    void warn_no_mesh_once();

private:
    void ensure_mesh();

    World& world_;
    NavigationSettings settings_;
    std::shared_ptr<const NavigationMesh> mesh_;
    bool stale_ = true;
    bool warned_no_mesh_ = false;
};

}  // namespace afus
