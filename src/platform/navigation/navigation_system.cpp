/*
 * Turns a scene's static colliders into a navigation mesh and answers point and path queries on
 * it. The sources are gathered as world-space triangles, hashed with the settings into a key, and
 * looked up in a process-wide cache before Recast is run. A stale flag drives this: rebuild, a
 * settings change or a scene clear sets it, and the next query or frame start that needs a mesh
 * clears it through ensure_mesh.
 */
#include "platform/navigation/navigation_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/navigation/navigation_agent.h"
#include "platform/navigation/navigation_local.h"
#include "platform/navigation/navigation_surface.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"

namespace afus {

float NavigationPath::length() const {
    float total = 0;
    // Starting at 1 makes an empty path or a single corner come out as 0.
    for (std::size_t i = 1; i < corners.size(); ++i) total += (corners[i] - corners[i - 1]).length();
    return total;
}

// ---------------------------------------------------------------- the cache
namespace {

// Shared ownership lets an entry be evicted, or the cache cleared, while a system still uses the
// mesh.
struct CachedMesh {
    std::uint64_t key = 0;
    std::shared_ptr<const NavigationMesh> mesh;  // null: nothing walkable there
};

// Most recently used last. A handful covers a level, its reloads and a menu.
constexpr std::size_t kCacheSize = 8;
std::vector<CachedMesh>& cache() {
    static std::vector<CachedMesh> entries;
    return entries;
}
std::uint64_t g_meshes_built = 0;

void hash_bytes(std::uint64_t& h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;  // FNV-1a, 64 bits
    }
}

std::uint64_t source_key(const NavigationSource& source, const NavigationSettings& s) {
    std::uint64_t h = 14695981039346656037ull;
    hash_bytes(h, source.vertices.data(), source.vertices.size() * sizeof(float));
    hash_bytes(h, source.triangles.data(), source.triangles.size() * sizeof(int));
    // source_layers is left out because it only decides which triangles are collected, and those
    // are already in the hash.
    const float settings[] = {s.agent_radius, s.agent_height, s.max_climb, s.max_slope, s.cell_size, s.cell_height};
    hash_bytes(h, settings, sizeof settings);
    return h;
}

// ---------------------------------------------------------------- sources
void add_oriented_box(NavigationSource& out, const Transform& t, Vec3 center, Vec3 size) {
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side on x, y and z: i = 5 gives (0.5, -0.5, 0.5).
        Vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        c[i] = t.transform_point(center + Vec3{corner.x * size.x, corner.y * size.y, corner.z * size.z});
    }
    // Each row goes round one face, so its two triangles share the diagonal from the first to the
    // third corner. Winding is free here, since add_triangle turns faces upward.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : kFaces) {
        out.add_triangle(c[f[0]], c[f[1]], c[f[2]]);
        out.add_triangle(c[f[0]], c[f[2]], c[f[3]]);
    }
}

// The nearest NavigationSurface on the object or above it decides; none: the layer does.
bool counts_as_source(const Object& o, const NavigationSettings& s) {
    if (const auto* surface = o.get_component_in_parent<NavigationSurface>()) return surface->include;
    return s.source_layers.contains(o.layer());
}

void collect_sources(World& world, const NavigationSettings& s, NavigationSource& out) {
    std::vector<Collider*> colliders;
    world.find_all_of_type(colliders);
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    // The geometry hash follows this visiting order, so the same colliders found in another order
    // give a different key.
    for (Collider* c : colliders) {
        const Object& o = c->object();
        if (!c->is_active_and_enabled() || c->is_trigger() || c->kind() == ColliderKind::Character) continue;
        // These exclusions come before the surface check, so a NavigationSurface cannot bring a
        // moving body or an agent back in.
        if (o.get_component_in_parent<RigidBody>() || o.get_component_in_parent<NavigationAgent>()) continue;
        if (!counts_as_source(o, s)) continue;
        const Transform& t = o.transform();
        switch (c->kind()) {
        case ColliderKind::Box: {
            auto* box = static_cast<BoxCollider*>(c);
            add_oriented_box(out, t, box->center(), box->size());
            break;
        }
        case ColliderKind::Sphere: {
            auto* sphere = static_cast<SphereCollider*>(c);
            Vec3 scale = t.lossy_scale();
            float r = sphere->radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
            // transform_point applies the scale again, so it is divided out here. Radius 1 under
            // scale (2, 1, 1) gives r = 2 and d = (2, 4, 4), which scales to a cube of side 4. The
            // 1e-6 floor avoids dividing by a zero scale.
            Vec3 d{2 * r / std::max(std::abs(scale.x), 1e-6f), 2 * r / std::max(std::abs(scale.y), 1e-6f),
                   2 * r / std::max(std::abs(scale.z), 1e-6f)};
            add_oriented_box(out, t, sphere->center(), d);
            break;
        }
        case ColliderKind::Capsule: {
            auto* capsule = static_cast<CapsuleCollider*>(c);
            float w = 2 * capsule->radius();
            Vec3 size{w, w, w};
            // The height includes the end caps, so it is raised to at least the diameter: radius
            // 0.5 and height 2 along axis 1 give (1, 2, 1), while height 0.4 gives a cube of side
            // 1.
            size[std::clamp(capsule->direction(), 0, 2)] = std::max(capsule->height(), w);
            add_oriented_box(out, t, capsule->center(), size);
            break;
        }
        case ColliderKind::Mesh: {
            auto* mesh = static_cast<MeshCollider*>(c);
            vertices.clear();
            indices.clear();
            if (mesh->mesh().empty() || !builtin_mesh_triangles(mesh->mesh().path, vertices, indices)) break;
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
                out.add_triangle(t.transform_point(vertices[indices[i]]), t.transform_point(vertices[indices[i + 1]]),
                                 t.transform_point(vertices[indices[i + 2]]));
            break;
        }
        case ColliderKind::Character:
            break;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- NavigationSystem
NavigationSystem::NavigationSystem(World& world) : world_(world) {}
NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::set_settings(const NavigationSettings& settings) {
    if (settings == settings_) return;
    settings_ = settings;
    rebuild();
}

std::uint64_t NavigationSystem::meshes_built() { return g_meshes_built; }
void NavigationSystem::clear_cache() { cache().clear(); }

void NavigationSystem::ensure_mesh() {
    if (!stale_) return;
    // Cleared before the work, so a scene with nothing walkable keeps its null mesh and is not
    // collected again on each query until the next rebuild.
    stale_ = false;
    NavigationSource source;
    collect_sources(world_, settings_, source);
    std::uint64_t key = source_key(source, settings_);
    auto& entries = cache();
    auto it = std::find_if(entries.begin(), entries.end(), [key](const CachedMesh& e) { return e.key == key; });
    if (it != entries.end()) {
        // The entry is moved out before erase invalidates the iterator, then goes to the back as
        // the most recently used.
        CachedMesh hit = std::move(*it);
        entries.erase(it);
        mesh_ = hit.mesh;
        entries.push_back(std::move(hit));
        return;
    }
    mesh_ = NavigationMesh::build(source, settings_);
    ++g_meshes_built;
    // The front entry is the least recently used, because hits and new meshes both go to the back.
    if (entries.size() >= kCacheSize) entries.erase(entries.begin());
    entries.push_back({key, mesh_});
}

const NavigationMesh* NavigationSystem::mesh() {
    ensure_mesh();
    return mesh_.get();
}

bool NavigationSystem::has_mesh() { return mesh() != nullptr; }

void NavigationSystem::begin_frame(World& world) {
    if (!stale_) return;
    if (world.find_first_of_type<NavigationAgent>() || world.find_first_of_type<NavigationSurface>()) ensure_mesh();
}

void NavigationSystem::before_clear(World&) {
    rebuild();
    warned_no_mesh_ = false;
}

void NavigationSystem::warn_no_mesh_once() {
    if (warned_no_mesh_) return;
    warned_no_mesh_ = true;
    log_warning("NavigationAgent: this scene has no navigation mesh (no walkable static collider); agents stay put");
}

std::optional<Vec3> NavigationSystem::sample_position(Vec3 position, float max_distance) {
    const NavigationMesh* m = mesh();
    if (!m) return std::nullopt;
    Vec3 out;
    float d = std::max(max_distance, 0.0f);
    if (!m->nearest(position, {d, d, d}, out)) return std::nullopt;
    // The search volume is a box whose corners lie beyond the distance: with d = 1 a point offset
    // by (1, 0, 1) is about 1.41 away and is refused.
    if ((out - position).length() > d) return std::nullopt;
    return out;
}

bool NavigationSystem::calculate_path(Vec3 from, Vec3 to, NavigationPath& out) {
    // Reset first, so each early return leaves an Invalid path without corners, even when out is
    // reused.
    out.status = PathStatus::Invalid;
    out.corners.clear();
    const NavigationMesh* m = mesh();
    if (!m) return false;
    Vec3 start, end;
    // These are half sizes: the start needs mesh within 2 m sideways and 4 m up or down, or there
    // is no path.
    dtPolyRef start_ref = m->nearest(from, {2, 4, 2}, start);
    // Far off the mesh is still a wish to get as close as the mesh allows.
    dtPolyRef end_ref = m->nearest(to, {20, 40, 20}, end);
    if (!start_ref || !end_ref) return false;
    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    dtStatus st = m->query().findPath(start_ref, end_ref, as_floats(start), as_floats(end), &m->filter(), polys,
                                      &count, kMaxPathPolygons);
    if (dtStatusFailed(st) || count == 0) return false;
    // Off-mesh destinations already moved to the nearest mesh point; partial
    // means that point lies where the mesh does not connect.
    bool partial = polys[count - 1] != end_ref;
    // The polygon list can end short of the goal, either because the mesh does not connect or
    // because the route needs more than 256 polygons. The end is then moved onto the last polygon,
    // as close to the wanted point as it allows, so the corners stay within the list.
    if (polys[count - 1] != end_ref) m->query().closestPointOnPoly(polys[count - 1], as_floats(to), as_floats(end), nullptr);
    float corners[kMaxPathCorners * 3];
    int ncorners = 0;
    if (dtStatusFailed(m->query().findStraightPath(as_floats(start), as_floats(end), polys, count, corners, nullptr,
                                                    nullptr, &ncorners, kMaxPathCorners)))
        return false;
    for (int i = 0; i < ncorners; ++i) out.corners.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
    out.status = partial ? PathStatus::Partial : PathStatus::Complete;
    return true;
}

void register_navigation_components() {
    register_component<NavigationAgent>();
    register_component<NavigationSurface>();
}

}  // namespace afus
