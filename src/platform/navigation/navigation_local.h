// The navigation mesh behind the public headers: Detour's mesh and query
// object, and the Recast build from triangle soup. Only this module's .cpp
// files include it.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/navigation_system.h"

namespace afus {

// The static geometry a mesh is made from, in world space.
struct NavigationSource {
    std::vector<float> vertices;   // x, y, z per vertex
    std::vector<int> triangles;    // three vertex indices each
    Vec3 min{}, max{};
    void add_triangle(Vec3 a, Vec3 b, Vec3 c);
};

class NavigationMesh {
public:
    ~NavigationMesh();
    NavigationMesh(const NavigationMesh&) = delete;
    NavigationMesh& operator=(const NavigationMesh&) = delete;

    // Null when the sources hold nothing walkable.
    static std::unique_ptr<NavigationMesh> build(const NavigationSource& source, const NavigationSettings& settings);

    // Main thread only: the query keeps its search nodes between calls.
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }
    int polygon_count() const { return polygon_count_; }

    // Nearest polygon within `extents` (half sizes); 0 and `out` untouched when none.
    dtPolyRef nearest(Vec3 position, Vec3 extents, Vec3& out) const;

private:
    NavigationMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    int polygon_count_ = 0;
};

inline const float* as_floats(const Vec3& v) { return &v.x; }
inline float* as_floats(Vec3& v) { return &v.x; }

// The longest path a query returns, in polygons and in corners.
inline constexpr int kMaxPathPolygons = 256;
inline constexpr int kMaxPathCorners = 64;

}  // namespace afus
