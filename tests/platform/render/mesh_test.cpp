// Meshes: built-in shapes face outwards with the engine's winding, bad
// runtime data is trimmed rather than read past, OBJ files load mirrored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/mesh.h"

namespace afus {
namespace {

// Every triangle's winding normal cross(b - a, c - a) agrees with its vertex normals.
void expect_consistent_winding(const Mesh& m, const char* name) {
    // Later lines read three indices at a time and look up normals by vertex index, so both size
    // checks must stop the helper first.
    ASSERT_EQ(m.triangles.size() % 3, 0u) << name;
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << name;
    for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
        const Vec3 n = cross(b - a, c - a);
        // Only the first corner's normal is compared. Zero fails too, so a triangle with no area,
        // whose cross product is zero, is caught as well.
        ASSERT_GT(dot(n, m.normals[m.triangles[t]]), 0) << name << " triangle " << t / 3;
    }
}

TEST(BuiltinMeshes, ClosedShapesFaceOutwardsAndHaveTheirSizes) {
    struct Case { const char* name; Vec3 half_extent; };
    // Half sizes measured from the origin: the capsule and cylinder are 2 tall and 1 wide, the box
    // and sphere 1 each way.
    const Case cases[] = {{"box", {0.5f, 0.5f, 0.5f}},
                          {"sphere", {0.5f, 0.5f, 0.5f}},
                          {"capsule", {0.5f, 1, 0.5f}},
                          {"cylinder", {0.5f, 1, 0.5f}}};
    for (const Case& c : cases) {
        auto kind = builtin_mesh_from_name(c.name);
        ASSERT_TRUE(kind.has_value()) << c.name;
        const Mesh& m = *builtin_mesh(*kind);
        expect_consistent_winding(m, c.name);
        for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
            const Vec3 centroid =
                (m.vertices[m.triangles[t]] + m.vertices[m.triangles[t + 1]] + m.vertices[m.triangles[t + 2]]) / 3.0f;
            // These shapes are convex and centred on the origin, so the vector to a triangle's
            // centroid points outwards. The winding check alone would pass a shape turned wholly
            // inside out, with its normals and winding both reversed.
            ASSERT_GT(dot(m.normals[m.triangles[t]], centroid), 0) << c.name << " triangle " << t / 3 << " faces in";
        }
        EXPECT_NEAR(m.bounds_max().x, c.half_extent.x, 1e-4f) << c.name;
        EXPECT_NEAR(m.bounds_max().y, c.half_extent.y, 1e-4f) << c.name;
        EXPECT_NEAR(m.bounds_min().y, -c.half_extent.y, 1e-4f) << c.name;
    }
    EXPECT_FALSE(builtin_mesh_from_name("cube").has_value());
}

TEST(BuiltinMeshes, PlaneFacesUpAndQuadFacesTheCamera) {
    const Mesh& plane = *builtin_mesh(BuiltinMesh::Plane);
    const Mesh& quad = *builtin_mesh(BuiltinMesh::Quad);
    expect_consistent_winding(plane, "plane");
    expect_consistent_winding(quad, "quad");
    for (const Vec3& n : plane.normals) EXPECT_EQ(n, Vec3::up());
    for (const Vec3& n : quad.normals) EXPECT_EQ(n, Vec3::back());
    EXPECT_NEAR(plane.bounds_max().x, 5, 1e-5f);
}

TEST(RuntimeMesh, ValidateDropsTrianglesPastTheVerticesAndFillsNormals) {
    Mesh m;
    const Vec3 v[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // Index 7 is past the 3 vertices, so the second triangle must go whole, and the trailing 2, 1
    // can't form a triangle.
    const std::uint32_t idx[8] = {0, 1, 2, 0, 1, 7, 2, 1};  // one good, one bad, two left over
    m.set_vertices(v);
    m.set_triangles(idx);
    const auto before = m.revision();
    EXPECT_FALSE(m.validate());
    EXPECT_EQ(m.triangles, (std::vector<std::uint32_t>{0, 1, 2}));
    ASSERT_EQ(m.normals.size(), 3u);
    // No normals were given, so this one comes from the winding: cross((0, 1, 0), (1, 0, 0)) is
    // (0, 0, -1).
    EXPECT_EQ(m.normals[0], Vec3::back());
    EXPECT_GT(m.revision(), before);
    // The first call repaired the mesh in place, so a second finds nothing to drop.
    EXPECT_TRUE(m.validate());
}

TEST(ObjFiles, LoadMirroredIntoOurHandednessAndReportBadLines) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string good = (dir / "afus_mesh_test_good.obj").string();
    const std::string bad = (dir / "afus_mesh_test_bad.obj").string();
    // A quad facing +z in the file's right-handed space (counter-clockwise seen from +z).
    std::ofstream(good) << "# quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nf 1/1 2 3 4\n";
    // The face on the third line names vertex 5 when only two exist; the error must give that line
    // number.
    std::ofstream(bad) << "v 0 0 0\nv 1 0 0\nf 1 2 5\n";
    std::string error;
    auto mesh = load_obj_mesh(good, error);
    ASSERT_NE(mesh, nullptr) << error;
    // The four-cornered face is split into two triangles, hence 6 indices.
    EXPECT_EQ(mesh->triangles.size(), 6u);
    EXPECT_NEAR(mesh->bounds_min().x, -1, 1e-6f);  // x mirrored
    // Mirroring keeps the face towards +z, as the file meant.
    for (const Vec3& n : mesh->normals) EXPECT_EQ(n, Vec3::forward());
    // Negating x alone reverses the winding: corners (0, 0), (-1, 0), (-1, 1) have a cross product
    // towards -z, against the +z normals. The index order must be turned round too.
    expect_consistent_winding(*mesh, "obj");

    EXPECT_EQ(load_obj_mesh(bad, error), nullptr);
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_EQ(load_obj_mesh((dir / "afus_no_such.obj").string(), error), nullptr);
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    std::filesystem::remove(good);
    std::filesystem::remove(bad);
}

}  // namespace
}  // namespace afus
