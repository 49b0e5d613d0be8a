// Colliders: the shapes objects give the physics world.
//
// Index: Collider (the base every collider shares, the character capsule
// included), BoxCollider, SphereCollider, CapsuleCollider, MeshCollider.
//
// A collider belongs to the nearest RigidBody on its object or above it (a
// compound body); without one it is static and follows its object's transform
// whenever that moves. The object's scale sizes it. Settings change through
// the setters (scene files and reflection use them too), so the physics world
// sees a change at once. Disabling a collider (or deactivating its object)
// ends its trigger and contact pairs.
#pragma once

#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/checked_field.h"
#include "platform/physics/physics_types.h"

namespace afus {

class RigidBody;
class PhysicsSystem;

enum class ColliderKind : std::uint8_t { Box, Sphere, Capsule, Mesh, Character };

// ---------------------------------------------------------------- Collider
class Collider : public Component {
    AFUS_COMPONENT(Collider, Component)
    static void describe(Describe<Collider>& d);

    // ---- settings
    // isTrigger: false. A trigger reports overlaps and never collides.
    bool is_trigger() const { return trigger_; }
    void set_is_trigger(bool trigger);
    // material: inline friction and bounce (mainstream defaults 0.6, 0.6, 0).
    PhysicsMaterial material() const { return material_; }
    void set_material(PhysicsMaterial material);
    // sharedMaterial: a material file under content/ (see load_physics_material);
    // setting it loads the file into `material`. A file that does not read as
    // a material is refused (logged) and changes nothing.
    AssetRef shared_material() const { return shared_material_; }
    void set_shared_material(AssetRef asset);

    // ---- state
    virtual ColliderKind kind() const = 0;
    // The body this collider belongs to; null for a static collider.
    RigidBody* attached_rigidbody() const;
    ShapeId shape_id() const { return shape_; }
    // World-space bounds; false while the collider is not in the world.
    bool bounds(Vec3& min, Vec3& max) const;

    // ---- lifecycle
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    // Size in world units for the object's current scale; false when there is
    // nothing to make (a mesh collider without a mesh).
    virtual bool geometry(Vec3 scale, ShapeGeometry& out, std::vector<Vec3>& vertex_scratch) const = 0;
    // Offset from the object's origin in its local (unscaled) axes.
    virtual Vec3 local_center() const { return {}; }
    // A size or centre setter ran.
    void shape_changed();

private:
    friend class PhysicsSystem;
    // The scene field `sharedMaterial`: refused at load unless it reads as a material file.
    static std::string material_file_refusal(const AssetRef& asset);
    using MaterialFileField = Checked<AssetRef, &Collider::material_file_refusal>;
    MaterialFileField shared_material_field() const { return {shared_material_}; }
    void set_shared_material_field(MaterialFileField asset) { set_shared_material(asset.value); }

    bool trigger_ = false;
    PhysicsMaterial material_;
    AssetRef shared_material_;

    // Kept by the PhysicsSystem.
    ShapeId shape_;
    BodyId static_body_;          // its own static body, when it has no RigidBody
    Ref<RigidBody> body_owner_;
    Vec3 applied_scale_{1, 1, 1};
    Vec3 applied_center_{};       // relative to the body (or the static body), for change tests
    Quat applied_rotation_ = Quat::identity();
};

// ---------------------------------------------------------------- BoxCollider
class BoxCollider : public Collider {
    AFUS_COMPONENT(BoxCollider, Collider)
    static void describe(Describe<BoxCollider>& d);

    // size: (1, 1, 1) metres, before the object's scale. center: (0, 0, 0), local.
    Vec3 size() const { return size_; }
    void set_size(Vec3 size);
    Vec3 center() const { return center_; }
    void set_center(Vec3 center);

    ColliderKind kind() const override { return ColliderKind::Box; }

protected:
    bool geometry(Vec3 scale, ShapeGeometry& out, std::vector<Vec3>&) const override;
    Vec3 local_center() const override { return center_; }

private:
    Vec3 size_{1, 1, 1};
    Vec3 center_{};
};

// ---------------------------------------------------------------- SphereCollider
class SphereCollider : public Collider {
    AFUS_COMPONENT(SphereCollider, Collider)
    static void describe(Describe<SphereCollider>& d);

    // radius: 0.5 m, scaled by the largest scale axis. center: (0, 0, 0), local.
    float radius() const { return radius_; }
    void set_radius(float radius);
    Vec3 center() const { return center_; }
    void set_center(Vec3 center);

    ColliderKind kind() const override { return ColliderKind::Sphere; }

protected:
    bool geometry(Vec3 scale, ShapeGeometry& out, std::vector<Vec3>&) const override;
    Vec3 local_center() const override { return center_; }

private:
    float radius_ = 0.5f;
    Vec3 center_{};
};

// ---------------------------------------------------------------- CapsuleCollider
class CapsuleCollider : public Collider {
    AFUS_COMPONENT(CapsuleCollider, Collider)
    static void describe(Describe<CapsuleCollider>& d);

    // radius: 0.5 m; height: 2 m, end caps included; direction: 1 (0 = x,
    // 1 = y, 2 = z, local; any other is refused, logged). center: (0, 0, 0), local.
    float radius() const { return radius_; }
    void set_radius(float radius);
    float height() const { return height_; }
    void set_height(float height);
    int direction() const { return direction_; }
    void set_direction(int direction);
    Vec3 center() const { return center_; }
    void set_center(Vec3 center);

    ColliderKind kind() const override { return ColliderKind::Capsule; }

protected:
    bool geometry(Vec3 scale, ShapeGeometry& out, std::vector<Vec3>&) const override;
    Vec3 local_center() const override { return center_; }

private:
    // The scene field `direction`: refused at load unless 0, 1 or 2.
    static std::string axis_refusal(const int& axis);
    using AxisField = Checked<int, &CapsuleCollider::axis_refusal>;
    AxisField direction_field() const { return {direction_}; }
    void set_direction_field(AxisField axis) { set_direction(axis.value); }

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    Vec3 center_{};
};

// ---------------------------------------------------------------- MeshCollider
// Static triangles: a built-in mesh by name or one handed over at run time.
// On an object with a RigidBody above it, it is refused (logged) and makes nothing.
class MeshCollider : public Collider {
    AFUS_COMPONENT(MeshCollider, Collider)
    static void describe(Describe<MeshCollider>& d);

    // mesh: a built-in mesh, "box", "plane" (10 x 10 m, facing up), "quad"
    // (1 x 1 m, facing -z), "cylinder" (1 m across, 2 m tall) or "sphere"
    // (1 m across); empty until set. Any other name is refused (logged) and
    // the collider keeps its mesh.
    AssetRef mesh() const { return mesh_; }
    void set_mesh(AssetRef mesh);
    // A runtime mesh: triangles as index triples, object-local space.
    void set_triangles(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices);

    ColliderKind kind() const override { return ColliderKind::Mesh; }

protected:
    bool geometry(Vec3 scale, ShapeGeometry& out, std::vector<Vec3>& vertex_scratch) const override;

private:
    // The scene field `mesh`: refused at load unless a built-in mesh's name.
    static std::string mesh_refusal(const AssetRef& mesh);
    using MeshField = Checked<AssetRef, &MeshCollider::mesh_refusal>;
    MeshField mesh_field() const { return {mesh_}; }
    void set_mesh_field(MeshField mesh) { set_mesh(mesh.value); }

    AssetRef mesh_;
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

// Built-in mesh triangles by name; false for an unknown name.
bool builtin_mesh_triangles(std::string_view name, std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace afus
