// Meshes: triangle lists the renderer draws, built in or made at run time.
//
// A Mesh is plain CPU data. Whoever changes it calls mark_changed() (the
// setters do), and the renderer uploads it again before its next draw. Meshes
// are shared through std::shared_ptr: a renderer keeps its mesh alive.
//
// Winding: a triangle (a, b, c) faces the way of cross(b - a, c - a), which in
// our left-handed world is clockwise as seen from the front.
//
// Index: Mesh, built-in meshes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace afus {

// ---------------------------------------------------------------- Mesh
class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // ---- data (metres, unit normals, texture coordinates 0..1 per face)
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // one per vertex, or empty (then recalculate_normals)
    std::vector<Vec2> uvs;      // one per vertex, or empty (all zero)
    std::vector<std::uint32_t> triangles;  // three indices per triangle

    // Replace the data in one call (the view-cone mesh does this each frame).
    void set_vertices(std::span<const Vec3> v);
    void set_uvs(std::span<const Vec2> uv);
    void set_triangles(std::span<const std::uint32_t> indices);
    void clear();
    // Area-weighted smooth normals from the triangles.
    void recalculate_normals();
    // Gives every triangle its own three vertices with the face's normal: the
    // flat-shaded look of all built-in meshes.
    void make_flat();
    // Drops triangles whose indices fall outside the vertex list (logged once).
    // The renderer calls it before uploading, so a bad runtime mesh draws
    // what is valid of it instead of reading past its arrays.
    bool validate();

    void mark_changed() { ++revision_; }
    std::uint64_t revision() const { return revision_; }
    // Unique for the process, never reused: the renderer's cache key.
    std::uint64_t id() const { return id_; }

    // Local bounds (empty mesh: both zero).
    Vec3 bounds_min() const;
    Vec3 bounds_max() const;

private:
    std::uint64_t id_;
    std::uint64_t revision_ = 1;
};

// ---------------------------------------------------------------- built-in meshes
// Sizes follow mainstream engines so scenes read the same: box 1 m cube,
// sphere 1 m across, capsule 2 m tall and 1 m across, cylinder 2 m tall and
// 1 m across, plane 10 x 10 m facing up, quad 1 x 1 m facing -z (towards a
// camera looking along +z). All centred on the origin, flat-shaded.
enum class BuiltinMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// Shared, built on first use. Do not modify them: copy into a new Mesh.
std::shared_ptr<Mesh> builtin_mesh(BuiltinMesh kind);
// "box", "sphere", "capsule", "cylinder", "plane", "quad"; nothing otherwise.
std::optional<BuiltinMesh> builtin_mesh_from_name(std::string_view name);

}  // namespace afus

namespace afus {

// Wavefront OBJ (positions, texture coordinates, faces; polygons are fanned).
// Files use right-handed coordinates, so x is mirrored and the winding turned
// to match ours. Normals are made flat. Nothing on error, with the file and
// line in `error`.
std::shared_ptr<Mesh> load_obj_mesh(const std::string& path, std::string& error);

}  // namespace afus
