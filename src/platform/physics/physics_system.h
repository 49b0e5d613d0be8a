// PhysicsSystem: the world system that runs the physics components on the
// physics server, and the queries game code calls.
//
// Index: hits; PhysicsSystem (settings, queries, the frame loop's physics
// phase, what the components call); the collision event data.
//
// In the frame loop's physics phase it pushes moved transforms to the server,
// runs one server step, writes simulated bodies back to their transforms and
// delivers trigger events (on_trigger_enter / stay / exit) and contact events
// (on_collision_enter / stay / exit) to every component of both objects, and of
// the body's object for a compound collider, enabled or not; inactive and
// destroyed objects get none. A collider being destroyed has its exits
// delivered at once, while it still exists.
//
// Queries first push moved transforms too, so they see the world as it is at
// the call, from any phase. Hit data lives only until the next query.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace afus {

class Collider;
class RigidBody;
class CharacterCapsule;
class ConfigurableJoint;
class BoxCollider2D;

// ---------------------------------------------------------------- hits
struct PhysicsHit {
    Collider* collider = nullptr;
    Object* object = nullptr;          // the collider's object
    RigidBody* rigidbody = nullptr;    // the body the collider belongs to, if any
    Vec3 point{};
    Vec3 normal{};                     // out of the hit collider
    float distance = 0.0f;
};

struct PhysicsHit2D {
    BoxCollider2D* collider = nullptr;
    Object* object = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.0f;
};

inline constexpr float kInfiniteDistance = 1e30f;
// Mainstream engines keep layer 2 ("Ignore Raycast") out of rays, casts and
// sphere checks unless a mask says otherwise; overlaps take every layer.
inline constexpr LayerMask kDefaultRaycastLayers{~(1 << 2)};

// ---------------------------------------------------------------- Collision
// What on_collision_enter / stay / exit receive; valid during the call only.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    Object* object = nullptr;           // its object
    RigidBody* rigidbody = nullptr;     // the other body, if any
    Collider* own_collider = nullptr;   // this side's collider
    std::span<const ContactPoint> contacts;  // normals point from the other collider towards this one
    Vec3 relative_velocity{};           // this side's velocity minus the other's, before the step
};

// ---------------------------------------------------------------- PhysicsSystem
class PhysicsSystem : public WorldSystem {
public:
    static constexpr int frame_order = system_order::physics;
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    static PhysicsSystem& of(World& world) { return world.system<PhysicsSystem>(); }

    // ---- settings
    void set_gravity(Vec3 gravity) { server_.set_gravity(gravity); }
    Vec3 gravity() const { return server_.gravity(); }
    void set_layers_collide(int layer_a, int layer_b, bool collide) { server_.set_layers_collide(layer_a, layer_b, collide); }
    bool layers_collide(int layer_a, int layer_b) const { return server_.layers_collide(layer_a, layer_b); }
    void set_queries_hit_triggers(bool hit) { server_.set_queries_hit_triggers(hit); }
    bool queries_hit_triggers() const { return server_.queries_hit_triggers(); }

    // ---- queries
    std::optional<PhysicsHit> raycast(Vec3 origin, Vec3 direction, float max_distance = kInfiniteDistance,
                                      LayerMask mask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::UseWorldSetting);
    // Every collider along the ray, nearest first; returns the count.
    std::size_t raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::vector<PhysicsHit>& hits,
                            LayerMask mask = kDefaultRaycastLayers,
                            QueryTriggers triggers = QueryTriggers::UseWorldSetting);
    std::optional<PhysicsHit> sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                          float max_distance = kInfiniteDistance,
                                          LayerMask mask = kDefaultRaycastLayers,
                                          QueryTriggers triggers = QueryTriggers::UseWorldSetting);
    // A capsule given by its end-sphere centres and radius, swept along direction.
    std::optional<PhysicsHit> capsule_cast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                           float max_distance = kInfiniteDistance,
                                           LayerMask mask = kDefaultRaycastLayers,
                                           QueryTriggers triggers = QueryTriggers::UseWorldSetting);
    // `colliders` is cleared first; returns the count.
    std::size_t overlap_box(Vec3 center, Vec3 half_extents, Quat rotation, std::vector<Collider*>& colliders,
                            LayerMask mask = LayerMask::everything(),
                            QueryTriggers triggers = QueryTriggers::UseWorldSetting);
    std::size_t overlap_sphere(Vec3 center, float radius, std::vector<Collider*>& colliders,
                               LayerMask mask = LayerMask::everything(),
                               QueryTriggers triggers = QueryTriggers::UseWorldSetting);
    bool check_sphere(Vec3 center, float radius, LayerMask mask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseWorldSetting);
    std::optional<PhysicsHit2D> raycast_2d(Vec2 origin, Vec2 direction, float max_distance = kInfiniteDistance,
                                           LayerMask mask = kDefaultRaycastLayers);

    // ---- the frame loop
    void physics_step(World& world, float dt) override;
    void before_clear(World& world) override;

    // ---- for the physics components
    PhysicsWorld& server() { return server_; }
    // Pushes every transform moved since the last push to the server.
    void sync_transforms();
    void collider_enabled(Collider& c);
    void collider_disabled(Collider& c);
    void collider_destroyed(Collider& c);
    void collider_changed(Collider& c);    // size, centre, trigger or material
    void body_enabled(RigidBody& b);
    void body_removed(RigidBody& b);        // disabled or destroyed
    void character_enabled(CharacterCapsule& c);
    void character_disabled(CharacterCapsule& c);
    void character_destroyed(CharacterCapsule& c);
    void character_shape_changed(CharacterCapsule& c);
    void joint_enabled(ConfigurableJoint& j);
    void joint_removed(ConfigurableJoint& j);
    void flat_box_enabled(BoxCollider2D& b);
    void flat_box_removed(BoxCollider2D& b);

private:
    void bind_collider(Collider& c);
    void unbind_collider(Collider& c);
    void rebind_subtree(Object& root);
    void place_collider(Collider& c);
    void place_character(CharacterCapsule& c);
    void update_joints();
    void write_back_bodies();
    void deliver_events();
    void deliver_trigger(TriggerPhase phase, Collider& self, Collider& other);
    void deliver_contact(ContactPhase phase, Collider& self, const Collision& collision);
    void deliver_removal_events(Collider& gone);
    bool make_hit(const RaycastHit& in, PhysicsHit& out) const;

    World& world_;
    PhysicsWorld server_;
    bool clearing_ = false;
    std::vector<RigidBody*> bodies_;            // every bound body, for the write-back
    std::vector<ConfigurableJoint*> joints_;
    std::vector<RaycastHit> hit_scratch_;
    std::vector<ShapeId> shape_scratch_;
    std::vector<Vec3> vertex_scratch_;
    std::vector<ContactPoint> flipped_scratch_;
    std::vector<Collider*> collider_scratch_;
};

}  // namespace afus
