/*
 * Makes triangle meshes from code or OBJ text and keeps their arrays consistent. Shape builders
 * append vertices, uvs and indices to an empty Mesh; builtin_mesh() and load_obj_mesh() then call
 * make_flat(), which splits the triangles apart and sets the normals. Corner order alone decides
 * which way a triangle faces, so a builder must emit corners clockwise as seen from outside. The
 * setters raise the revision, while validate() repairs what direct edits to the public arrays left
 * inconsistent. Meshes from the two static caches are shared by their users, so an edit to one
 * reaches them all.
 */
#include "platform/render/mesh.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/render/render_assets_local.h"

namespace afus {
namespace {

// Atomic so that meshes made on different threads still get distinct ids. Counting starts at 1,
// which leaves 0 unused.
std::atomic<std::uint64_t> next_mesh_id{1};

// The sign follows the corner order: (-0.5, -0.5, 0), (-0.5, 0.5, 0), (0.5, 0.5, 0) gives edges
// (0, 1, 0) and (1, 1, 0), whose cross product is (0, 0, -1), towards a viewer who sees them
// clockwise.
Vec3 face_normal(Vec3 a, Vec3 b, Vec3 c) { return cross(b - a, c - a).normalized(); }

// ---------------------------------------------------------------- builders
// Each builder emits shared vertices with smooth-ish data; make_flat() then
// splits them per face.

void add_quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
    // a b c d go clockwise seen from the front.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.uvs.insert(m.uvs.end(), {ua, ub, uc, ud});
    // Both halves share the diagonal a-c and keep the clockwise order. With 8 vertices already in
    // the mesh, base is 8 and the indices are 8, 9, 10 and 8, 10, 11.
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Each face gets four corners of its own, 24 in all, so that each can carry the full 0..1 texture.
// In the table cross(v, u) must equal n; swapping u and v or flipping one sign turns that face
// inside out.
void build_box(Mesh& m) {
    const float h = 0.5f;
    struct Face { Vec3 n, u, v; };
    // Each face: normal n, and u (right) and v (up) as seen from outside.
    const std::array<Face, 6> faces = {{
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (towards -z)
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
    }};
    for (const Face& f : faces) {
        Vec3 c = f.n * h;
        Vec3 u = f.u * h, v = f.v * h;
        // Bottom-left, top-left, top-right, bottom-right: clockwise from outside.
        add_quad(m, c - u - v, c - u + v, c + u + v, c + u - v, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    }
}

// A surface of revolution about y from a profile of (radius, y) points, bottom to top.
void build_lathe(Mesh& m, const std::vector<Vec2>& profile, int segments) {
    // The profile needs at least two points, since the v coordinate divides by rings - 1.
    const auto rings = static_cast<std::uint32_t>(profile.size());
    for (std::uint32_t r = 0; r < rings; ++r) {
        // Runs to segments inclusive: the last column repeats the first position but has u = 1, so
        // the texture closes at the seam instead of running backwards across the last segment.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back({profile[r].x * std::sin(a), profile[r].y, profile[r].x * std::cos(a)});
            // v follows the ring's index, not its height, so unevenly spaced rings stretch the
            // texture.
            m.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(r) / static_cast<float>(rings - 1)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings; ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // Corners of one cell: a and d on the lower ring, b and c above them. With 16 segments
            // the stride is 17, so r = 1, s = 3 gives a = 20, b = 37, c = 38, d = 21.
            std::uint32_t a = r * stride + s, b = (r + 1) * stride + s;
            std::uint32_t c = (r + 1) * stride + s + 1, d = r * stride + s + 1;
            // Rings go up and segments turn from +z towards +x, which is to the
            // viewer's left seen from outside; a d b is then clockwise.
            if (profile[r].x > 1e-6f) m.triangles.insert(m.triangles.end(), {a, d, b});
            // On a ring of no radius two corners of one triangle coincide, so that triangle is
            // left out and a cell at a pole keeps only the other. The small threshold is there
            // because the cosine at a pole does not come out as exactly zero in floats.
            if (profile[r + 1].x > 1e-6f) m.triangles.insert(m.triangles.end(), {b, d, c});
        }
    }
}

// A fan around a centre vertex. The rim uses the same angles as build_lathe(), so with equal
// radius and segment count it meets the side without gaps. The uvs cut a circle out of the middle
// of the texture.
void add_disc(Mesh& m, float radius, float y, int segments, bool facing_up) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0});
    m.uvs.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({radius * std::sin(a), y, radius * std::cos(a)});
        m.uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        std::uint32_t a = centre + 1 + s, b = centre + 2 + s;
        if (facing_up)
            m.triangles.insert(m.triangles.end(), {centre, a, b});
        else
            m.triangles.insert(m.triangles.end(), {centre, b, a});
    }
}

// A quarter arc of steps + 1 points, ordered bottom to top as build_lathe() expects: -90 to 0
// degrees for the lower half, 0 to 90 for the upper.
std::vector<Vec2> hemisphere_profile(float radius, float y_centre, int steps, bool top) {
    std::vector<Vec2> p;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);  // 0..1 going up
        float a = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        p.push_back({radius * std::cos(a), y_centre + radius * std::sin(a)});
    }
    return p;
}

void build_sphere(Mesh& m) {
    std::vector<Vec2> profile;
    const int steps = 10;
    for (int i = 0; i <= steps; ++i) {
        float a = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(steps);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    build_lathe(m, profile, 16);
}

// The lower arc ends at (0.5, -0.5) and the upper one starts at (0.5, 0.5). Joining the lists
// makes the band between those two rings the straight side, so no separate cylinder is needed.
void build_capsule(Mesh& m) {
    std::vector<Vec2> profile = hemisphere_profile(0.5f, -0.5f, 4, false);
    std::vector<Vec2> top = hemisphere_profile(0.5f, 0.5f, 4, true);
    profile.insert(profile.end(), top.begin(), top.end());
    build_lathe(m, profile, 16);
}

// The lathe leaves both ends open, and the discs close them. Their segment count must stay equal
// to the side's.
void build_cylinder(Mesh& m) {
    build_lathe(m, {{0.5f, -1}, {0.5f, 1}}, 16);
    add_disc(m, 0.5f, 1, 16, true);
    add_disc(m, 0.5f, -1, 16, false);
}

void build_plane(Mesh& m) {
    // Ten by ten cells so point lights and fog have vertices to work with.
    const int cells = 10;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Cell x = 3 spans -2 to -1 in metres and 0.3 to 0.4 in u, so one texture covers the
            // whole plane rather than each cell.
            float x0 = -5 + static_cast<float>(x), x1 = x0 + 1;
            float z0 = -5 + static_cast<float>(z), z1 = z0 + 1;
            Vec2 u0{static_cast<float>(x) / cells, static_cast<float>(z) / cells};
            Vec2 u1{static_cast<float>(x + 1) / cells, static_cast<float>(z + 1) / cells};
            add_quad(m, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, u0, {u0.x, u1.y}, u1, {u1.x, u0.y});
        }
}

void build_quad(Mesh& m) {
    add_quad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0}, {0, 1}, {1, 1},
             {1, 0});
}

}  // namespace

// ---------------------------------------------------------------- Mesh

Mesh::Mesh() : id_(next_mesh_id++) {}
Mesh::~Mesh() = default;

// Normals are left as they were. validate() compares only their count, so after moving vertices
// without changing their number, call recalculate_normals() or the old directions stay.
void Mesh::set_vertices(std::span<const Vec3> v) {
    vertices.assign(v.begin(), v.end());
    mark_changed();
}

void Mesh::set_uvs(std::span<const Vec2> uv) {
    uvs.assign(uv.begin(), uv.end());
    mark_changed();
}

void Mesh::set_triangles(std::span<const std::uint32_t> indices) {
    triangles.assign(indices.begin(), indices.end());
    mark_changed();
}

void Mesh::clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    triangles.clear();
    mark_changed();
}

// Sums the unnormalised cross products at each shared vertex and normalises at the end, so bigger
// faces pull harder: a right triangle with legs of 2 weighs four times one with legs of 1.
// Vertices that no triangle uses keep a zero sum.
void Mesh::recalculate_normals() {
    normals.assign(vertices.size(), Vec3{});
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // A bad index is skipped here, not removed; validate() and make_flat() do the removing.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vec3 n = cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);  // length is twice the area
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) n = n.normalized();
    mark_changed();
}

// Builds new arrays on the side, because the old vertices are read again for each triangle that
// shares them. Afterwards index i refers to vertex i, so the box grows from 24 vertices to 36.
// Previous normals, unused vertices and triangles with bad indices are gone.
void Mesh::make_flat() {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> idx;
    v.reserve(triangles.size());
    n.reserve(triangles.size());
    uv.reserve(triangles.size());
    idx.reserve(triangles.size());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::uint32_t tri[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        if (tri[0] >= vertices.size() || tri[1] >= vertices.size() || tri[2] >= vertices.size()) continue;
        Vec3 fn = face_normal(vertices[tri[0]], vertices[tri[1]], vertices[tri[2]]);
        for (std::uint32_t i : tri) {
            idx.push_back(static_cast<std::uint32_t>(v.size()));
            v.push_back(vertices[i]);
            n.push_back(fn);
            uv.push_back(i < uvs.size() ? uvs[i] : Vec2{});
        }
    }
    vertices = std::move(v);
    normals = std::move(n);
    uvs = std::move(uv);
    triangles = std::move(idx);
    mark_changed();
}

// Returns false when the triangles, normals or uvs needed repair. Empty normals or uvs are allowed
// and do not count as a fault.
bool Mesh::validate() {
    bool ok = triangles.size() % 3 == 0;
    // Cut a trailing partial triangle first, since the loop below reads three indices at a time.
    triangles.resize(triangles.size() - triangles.size() % 3);
    std::size_t out = 0;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        if (triangles[t] < vertices.size() && triangles[t + 1] < vertices.size() && triangles[t + 2] < vertices.size()) {
            // Compacts in place, which works because out never runs ahead of t. If the second of
            // three triangles is bad, the third moves from indices 6..8 to 3..5.
            for (int k = 0; k < 3; ++k) triangles[out + k] = triangles[t + k];
            out += 3;
        } else {
            ok = false;
        }
    }
    triangles.resize(out);
    if (!normals.empty() && normals.size() != vertices.size()) {
        ok = false;
        // Normals of the wrong count are thrown away whole and rebuilt below; uvs cannot be
        // derived, so they are cut or padded instead.
        normals.clear();
    }
    if (!uvs.empty() && uvs.size() != vertices.size()) {
        ok = false;
        uvs.resize(vertices.size());
    }
    // Has to follow the clearing above. It also raises the revision, so a mesh that came without
    // normals leaves with a newer one.
    if (normals.empty() && !vertices.empty()) recalculate_normals();
    return ok;
}

Vec3 Mesh::bounds_min() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex rather than zero keeps the origin out of the box: x values from
    // 2 to 3 must give a minimum of 2.
    Vec3 r = vertices[0];
    for (const Vec3& v : vertices) r = {std::min(r.x, v.x), std::min(r.y, v.y), std::min(r.z, v.z)};
    return r;
}

Vec3 Mesh::bounds_max() const {
    if (vertices.empty()) return {};
    Vec3 r = vertices[0];
    for (const Vec3& v : vertices) r = {std::max(r.x, v.x), std::max(r.y, v.y), std::max(r.z, v.z)};
    return r;
}

// ---------------------------------------------------------------- built-in meshes

std::shared_ptr<Mesh> builtin_mesh(BuiltinMesh kind) {
    // Indexed by the enum's value, so a new BuiltinMesh kind needs a larger array as well as a
    // case below.
    static std::shared_ptr<Mesh> cache[6];
    auto& slot = cache[static_cast<int>(kind)];
    if (!slot) {
        slot = std::make_shared<Mesh>();
        switch (kind) {
            case BuiltinMesh::Box: build_box(*slot); break;
            case BuiltinMesh::Sphere: build_sphere(*slot); break;
            case BuiltinMesh::Capsule: build_capsule(*slot); break;
            case BuiltinMesh::Cylinder: build_cylinder(*slot); break;
            case BuiltinMesh::Plane: build_plane(*slot); break;
            case BuiltinMesh::Quad: build_quad(*slot); break;
        }
        slot->make_flat();
    }
    return slot;
}

// The match is exact and case-sensitive; MeshRenderer::mesh() passes a name not found here on to
// load_mesh_asset().
std::optional<BuiltinMesh> builtin_mesh_from_name(std::string_view name) {
    struct Named { std::string_view name; BuiltinMesh kind; };
    static constexpr Named kNames[] = {{"box", BuiltinMesh::Box},           {"sphere", BuiltinMesh::Sphere},
                                       {"capsule", BuiltinMesh::Capsule},   {"cylinder", BuiltinMesh::Cylinder},
                                       {"plane", BuiltinMesh::Plane},       {"quad", BuiltinMesh::Quad}};
    for (const Named& n : kNames)
        if (n.name == name) return n.kind;
    return std::nullopt;
}

// ---------------------------------------------------------------- OBJ files

std::shared_ptr<Mesh> load_obj_mesh(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return nullptr;
    }
    // OBJ faces index positions and texture coordinates separately, while a Mesh has one index for
    // both. They are collected here and paired up corner by corner.
    std::vector<Vec3> positions;
    std::vector<Vec2> texcoords;
    auto mesh = std::make_shared<Mesh>();
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        std::istringstream ss(line);
        std::string tag;
        ss >> tag;
        if (tag == "v") {
            Vec3 p;
            if (!(ss >> p.x >> p.y >> p.z)) {
                error = path + ": line " + std::to_string(line_number) + ": expected three numbers after \"v\"";
                return nullptr;
            }
            positions.push_back({-p.x, p.y, p.z});
        } else if (tag == "vt") {
            Vec2 t;
            if (!(ss >> t.x >> t.y)) {
                error = path + ": line " + std::to_string(line_number) + ": expected two numbers after \"vt\"";
                return nullptr;
            }
            texcoords.push_back(t);
        } else if (tag == "f") {
            std::vector<std::uint32_t> corners;
            std::string corner;
            while (ss >> corner) {
                long vi = 0, ti = 0;
                // "7/3/2" gives 7 and 3; "7" and "7//2" leave ti at 0, meaning no texture
                // coordinate. Text that is no number becomes 0 and fails the range check below.
                if (std::sscanf(corner.c_str(), "%ld/%ld", &vi, &ti) < 1) vi = 0;
                // Negative indices count back from the latest entry: with 8 positions read so far,
                // -1 becomes 8 and -8 becomes 1, while -9 becomes 0 and is refused.
                if (vi < 0) vi = static_cast<long>(positions.size()) + vi + 1;
                if (ti < 0) ti = static_cast<long>(texcoords.size()) + ti + 1;
                // Checked against the positions read so far, so a vertex has to appear before the
                // face that uses it. A bad texture index is milder: that corner gets a zero uv.
                if (vi < 1 || vi > static_cast<long>(positions.size())) {
                    error = path + ": line " + std::to_string(line_number) + ": face refers to missing vertex \"" +
                            corner + "\"";
                    return nullptr;
                }
                corners.push_back(static_cast<std::uint32_t>(mesh->vertices.size()));
                mesh->vertices.push_back(positions[static_cast<std::size_t>(vi - 1)]);
                mesh->uvs.push_back(ti >= 1 && ti <= static_cast<long>(texcoords.size())
                                        ? texcoords[static_cast<std::size_t>(ti - 1)]
                                        : Vec2{});
            }
            // Four corners pass and give two triangles below, (0, 2, 1) and (0, 3, 2). The fan
            // from the first corner suits convex polygons.
            if (corners.size() < 3) {
                error = path + ": line " + std::to_string(line_number) + ": a face needs at least three corners";
                return nullptr;
            }
            // Mirroring x flips the winding; (0, i+1, i) turns it back.
            for (std::size_t i = 1; i + 1 < corners.size(); ++i)
                mesh->triangles.insert(mesh->triangles.end(), {corners[0], corners[i + 1], corners[i]});
        }
    }
    mesh->make_flat();
    return mesh;
}

}  // namespace afus

// ---------------------------------------------------------------- mesh assets

namespace afus {

// Caches by the name as passed, prefix included. Failures are not stored, so each later call with
// that name tries the file again.
std::shared_ptr<Mesh> load_mesh_asset(std::string_view name, std::string& error) {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Scene loading has already turned "asset:PATH" into PATH; code may pass either.
    const std::string_view path = strip_asset_prefix(name);
    // The length test comes first: on a shorter name size() - 4 would wrap round and substr()
    // would throw.
    if (path.size() < 4 || path.substr(path.size() - 4) != ".obj") {
        error = "\"" + std::string(name) +
                "\" is neither a built-in mesh (box, sphere, capsule, cylinder, plane, quad) nor an .obj file";
        return nullptr;
    }
    std::optional<std::string> full = resolve_asset_path(path);
    if (!full) {
        error = "\"" + std::string(name) + "\": no such file under the content folder";
        return nullptr;
    }
    std::shared_ptr<Mesh> mesh = load_obj_mesh(*full, error);
    if (mesh) cache.emplace(std::string(name), mesh);
    return mesh;
}

}  // namespace afus
