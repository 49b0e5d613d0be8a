// The collider family and the built-in collision meshes.
#include "platform/physics/colliders.h"

#include <cmath>

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace afus {

namespace {
// Sizes ignore the sign of a scale, so a mirrored axis counts by its magnitude: max_abs(-2, 1) is
// 2.
float max_abs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

// ================================================================ Collider
AFUS_DEFINE_COMPONENT(Collider)

void Collider::describe(Describe<Collider>& d) {
    d.property("isTrigger", &Collider::is_trigger, &Collider::set_is_trigger)
        .property("material", &Collider::material, &Collider::set_material)
        .property("sharedMaterial", &Collider::shared_material_field, &Collider::set_shared_material_field);
}

void Collider::set_is_trigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    shape_changed();
}

// A material can be swapped on the live shape, so this skips shape_changed(). With no shape yet,
// the value just waits in material_.
void Collider::set_material(PhysicsMaterial material) {
    material_ = material;
    if (!shape_.is_null()) PhysicsSystem::of(world()).server().set_shape_material(shape_, material_);
}

// Static because the loader tries values on a component that has no object. The file is really
// loaded, into a throwaway material, and the loader's own error becomes the reason; an empty
// reference is accepted.
std::string Collider::material_file_refusal(const AssetRef& asset) {
    PhysicsMaterial ignored;
    std::string error;
    if (asset.empty() || load_physics_material(asset.path, ignored, error)) return {};
    return error;
}

void Collider::set_shared_material(AssetRef asset) {
    PhysicsMaterial m;
    std::string error;
    // The load goes into a local, so a file that fails leaves both shared_material_ and material_
    // as they were.
    AFUS_FAIL_SOFT(asset.empty() || load_physics_material(asset.path, m, error),
                   owner_label(*this) + ": sharedMaterial: " + error);
    shared_material_ = asset;
    // Going through set_material also updates a live shape. Clearing the reference keeps the
    // friction and bounce loaded earlier.
    if (!asset.empty()) set_material(m);
}

RigidBody* Collider::attached_rigidbody() const { return body_owner_.get(); }

bool Collider::bounds(Vec3& min, Vec3& max) const {
    // min and max are left untouched on this path, so callers must test the result before using
    // them.
    if (shape_.is_null()) return false;
    return PhysicsSystem::of(world()).server().shape_bounds(shape_, min, max);
}

void Collider::shape_changed() {
    // Without a shape there is nothing to update, which is why set_triangles needs its own step
    // for a first mesh.
    if (!shape_.is_null()) PhysicsSystem::of(world()).collider_changed(*this);
}

void Collider::on_enable() { PhysicsSystem::of(world()).collider_enabled(*this); }
void Collider::on_disable() { PhysicsSystem::of(world()).collider_disabled(*this); }
void Collider::on_destroy() { PhysicsSystem::of(world()).collider_destroyed(*this); }

// ================================================================ BoxCollider
AFUS_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::describe(Describe<BoxCollider>& d) {
    d.property("size", &BoxCollider::size, &BoxCollider::set_size)
        .property("center", &BoxCollider::center, &BoxCollider::set_center);
}

void BoxCollider::set_size(Vec3 size) {
    if (size_.exactly_equals(size)) return;
    size_ = size;
    shape_changed();
}

void BoxCollider::set_center(Vec3 center) {
    if (center_.exactly_equals(center)) return;
    center_ = center;
    shape_changed();
}

bool BoxCollider::geometry(Vec3 scale, ShapeGeometry& out, std::vector<Vec3>&) const {
    // ShapeGeometry::box is given half extents, kept positive under a mirrored scale: size (2, 1,
    // 1) at scale (-3, 1, 1) gives (3, 0.5, 0.5).
    Vec3 s = afus::scale(size_, scale) * 0.5f;
    out = ShapeGeometry::box({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return true;
}

// ================================================================ SphereCollider
AFUS_DEFINE_COMPONENT(SphereCollider)

void SphereCollider::describe(Describe<SphereCollider>& d) {
    d.property("radius", &SphereCollider::radius, &SphereCollider::set_radius)
        .property("center", &SphereCollider::center, &SphereCollider::set_center);
}

void SphereCollider::set_radius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    shape_changed();
}

void SphereCollider::set_center(Vec3 center) {
    if (center_.exactly_equals(center)) return;
    center_ = center;
    shape_changed();
}

bool SphereCollider::geometry(Vec3 scale, ShapeGeometry& out, std::vector<Vec3>&) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, -3, 2) becomes
    // 1.5.
    out = ShapeGeometry::sphere(std::fabs(radius_) * std::max(max_abs(scale.x, scale.y), std::fabs(scale.z)));
    return true;
}

// ================================================================ CapsuleCollider
AFUS_DEFINE_COMPONENT(CapsuleCollider)

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    d.property("radius", &CapsuleCollider::radius, &CapsuleCollider::set_radius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::set_height)
        .property("direction", &CapsuleCollider::direction_field, &CapsuleCollider::set_direction_field)
        .property("center", &CapsuleCollider::center, &CapsuleCollider::set_center);
}

void CapsuleCollider::set_radius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    shape_changed();
}

void CapsuleCollider::set_height(float height) {
    if (height_ == height) return;
    height_ = height;
    shape_changed();
}

// One rule serves both the scene field and set_direction, so a file and a call from code are
// refused for the same reason.
std::string CapsuleCollider::axis_refusal(const int& axis) {
    if (axis >= 0 && axis <= 2) return {};
    return "direction " + std::to_string(axis) + " is not 0, 1 or 2";
}

void CapsuleCollider::set_direction(int direction) {
    // geometry() uses direction_ as an index into the scale, so a value outside 0..2 must never be
    // stored.
    AFUS_FAIL_SOFT(axis_refusal(direction).empty(),
                   owner_label(*this) + ": " + axis_refusal(direction) + "; kept " + std::to_string(direction_));
    if (direction_ == direction) return;
    direction_ = direction;
    shape_changed();
}

void CapsuleCollider::set_center(Vec3 center) {
    if (center_.exactly_equals(center)) return;
    center_ = center;
    shape_changed();
}

bool CapsuleCollider::geometry(Vec3 scale, ShapeGeometry& out, std::vector<Vec3>&) const {
    // The radius follows the larger of the two cross axes, the height the long one.
    float across = direction_ == 0   ? max_abs(scale.y, scale.z)
                   : direction_ == 1 ? max_abs(scale.x, scale.z)
                                     : max_abs(scale.x, scale.y);
    // With direction 1, radius 0.5, height 2 and scale (2, 3, 1), the cross axes give radius 1 and
    // the long axis gives height 6.
    out = ShapeGeometry::capsule(std::fabs(radius_) * across, std::fabs(height_ * scale[direction_]), direction_);
    return true;
}

// ================================================================ MeshCollider
AFUS_DEFINE_COMPONENT(MeshCollider)

void MeshCollider::describe(Describe<MeshCollider>& d) {
    d.property("mesh", &MeshCollider::mesh_field, &MeshCollider::set_mesh_field);
}

std::string MeshCollider::mesh_refusal(const AssetRef& mesh) {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    // Building the mesh is the test for the name; the triangles are dropped. The names listed in
    // the message below must be kept in step with builtin_mesh_triangles.
    if (mesh.empty() || builtin_mesh_triangles(mesh.path, vertices, indices)) return {};
    return "mesh \"" + mesh.path + "\" is not a built-in mesh (box, plane, quad, cylinder, sphere)";
}

void MeshCollider::set_mesh(AssetRef mesh) {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    // Triangles are built in locals first, so an unknown name cannot disturb the current mesh. An
    // empty name passes with empty arrays, and geometry() then reports nothing to make.
    AFUS_FAIL_SOFT(mesh.empty() || builtin_mesh_triangles(mesh.path, vertices, indices),
                   owner_label(*this) + ": " + mesh_refusal(mesh) + "; kept its mesh");
    mesh_ = mesh;
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shape_changed();
}

void MeshCollider::set_triangles(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices) {
    // The name is cleared because the triangles no longer come from a built-in mesh. Both spans
    // are copied, so the caller's arrays need not outlive the call.
    mesh_ = {};
    vertices_.assign(vertices.begin(), vertices.end());
    indices_.assign(indices.begin(), indices.end());
    shape_changed();
    // A first mesh on an enabled collider: there was nothing to change yet.
    if (shape_id().is_null() && is_active_and_enabled()) PhysicsSystem::of(world()).collider_enabled(*this);
}

bool MeshCollider::geometry(Vec3 scale, ShapeGeometry& out, std::vector<Vec3>& vertex_scratch) const {
    // Fewer than three indices cannot form a triangle.
    if (indices_.size() < 3) return false;
    vertex_scratch.resize(vertices_.size());
    // The scaled copy goes into the caller's buffer while vertices_ stays unscaled, so a later
    // scale change starts from the original points and does not compound.
    for (std::size_t i = 0; i < vertices_.size(); ++i) vertex_scratch[i] = afus::scale(vertices_[i], scale);
    out = ShapeGeometry::mesh(vertex_scratch, indices_);
    return true;
}

// ================================================================ built-in meshes
bool builtin_mesh_triangles(std::string_view name, std::vector<Vec3>& v, std::vector<std::uint32_t>& idx) {
    // Clearing first means the output holds only this mesh, and an unknown name leaves both arrays
    // empty.
    v.clear();
    idx.clear();
    // Adds four corners, given in order around the face, as triangles abc and acd. The base index
    // is read before the insert, so a second quad starts at 4 and adds 4, 5, 6, 4, 6, 7. The cross
    // product (b - a) x (c - a) points out of the face, so the corner order decides which way it
    // looks.
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        auto base = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), {a, b, c, d});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // Six separate faces wound to look outward: 24 vertices and 12 triangles, with no corners
    // shared between faces.
    if (name == "box") {
        const float h = 0.5f;
        quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});
        quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});
        quad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});
        quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
        quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
        quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});
        return true;
    }
    if (name == "plane") {
        quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
        return true;
    }
    if (name == "quad") {
        quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
        return true;
    }
    const int segments = 24;
    if (name == "cylinder") {
        const float r = 0.5f, h = 1.0f;
        for (int i = 0; i < segments; ++i) {
            // The product is taken before the division, so no integer division happens: i = 6
            // gives a quarter turn. The last segment ends at a full turn, which closes the ring.
            float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
            Vec3 p0{r * std::cos(a0), 0, r * std::sin(a0)}, p1{r * std::cos(a1), 0, r * std::sin(a1)};
            quad(p0 + Vec3{0, -h, 0}, p0 + Vec3{0, h, 0}, p1 + Vec3{0, h, 0}, p1 + Vec3{0, -h, 0});
            // Read after the side quad has been added, so it points at the cap vertices that
            // follow. The top triangle runs centre, p1, p0 and the bottom one centre, p0, p1; the
            // opposite orders make them face up and down. Each segment adds 10 vertices and 12
            // indices.
            auto base = static_cast<std::uint32_t>(v.size());
            v.insert(v.end(), {Vec3{0, h, 0}, p1 + Vec3{0, h, 0}, p0 + Vec3{0, h, 0}, Vec3{0, -h, 0},
                               p0 + Vec3{0, -h, 0}, p1 + Vec3{0, -h, 0}});
            idx.insert(idx.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
        }
        return true;
    }
    if (name == "sphere") {
        const int rings = 12;
        const float r = 0.5f;
        // Ring 0 is the top pole, ring 6 the equator at full radius and ring 12 the bottom pole.
        auto at = [&](int ring, int seg) {
            float theta = kPi * ring / rings, phi = 2 * kPi * seg / segments;
            return Vec3{r * std::sin(theta) * std::cos(phi), r * std::cos(theta), r * std::sin(theta) * std::sin(phi)};
        };
        // 12 rings of 24 quads make 576 triangles. At the poles a whole ring shrinks to one point,
        // so one triangle of each quad there has practically no area.
        for (int ring = 0; ring < rings; ++ring)
            for (int seg = 0; seg < segments; ++seg)
                quad(at(ring, seg), at(ring, seg + 1), at(ring + 1, seg + 1), at(ring + 1, seg));
        return true;
    }
    return false;
}

}  // namespace afus
