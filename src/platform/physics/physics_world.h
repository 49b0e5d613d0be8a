// The physics server: one PhysicsWorld owns every body, shape, character
// capsule and joint of a scene, on Bullet. Everything else holds ids.
//
// Index of this file:
//   settings and the step
//   bodies (static, dynamic, kinematic) and their forces
//   shapes (a body's colliders)
//   character capsules (the kinematic collide-and-slide mover)
//   joints
//   queries (rays, sweeps, overlaps) and the 2D ray
//   events of the last step
//
// Contracts:
//  - Calls with a stale or null id log one line and return a harmless value
//    (a null id, a zero vector, false); they never crash.
//  - step() runs exactly one Bullet step of the given time. Same calls in the
//    same order give the same results bit for bit on the same build.
//  - Queries see the world as it is at the call: static bodies moved, kinematic
//    moves and character moves made since the last step included.
//  - Events are rebuilt by each step() and stay valid until the next one.
//    Destroying or disabling a shape ends its pairs at once; those Leave/End
//    events come first in the next step's lists.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/physics_types.h"

namespace afus {

struct PhysicsWorldImpl;

struct WorldSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s^2
    bool queries_hit_triggers = true;
    int solver_iterations = 10;
    float bounce_threshold = 2.0f;     // m/s: slower impacts do not bounce
    float sleep_speed = 0.1f;          // m/s (and rad/s): bodies slower than this for 2 s fall asleep
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ------------------------------------------------------------ settings and the step
    void set_gravity(Vec3 gravity);
    Vec3 gravity() const;
    // The layer collision matrix; symmetric, every pair collides by default.
    // It also decides which pairs report trigger events.
    void set_layers_collide(int layer_a, int layer_b, bool collide);
    bool layers_collide(int layer_a, int layer_b) const;
    void set_queries_hit_triggers(bool hit);
    bool queries_hit_triggers() const;

    // One physics step of dt seconds (dt > 0); then this step's events.
    void step(float dt);
    std::uint64_t step_count() const;

    // ------------------------------------------------------------ bodies
    [[nodiscard]] BodyId create_body(const BodyDef& def);
    // Destroys the body's shapes and joints as well.
    void destroy_body(BodyId body);
    bool body_exists(BodyId body) const;

    BodyKind body_kind(BodyId body) const;
    // Dynamic <-> kinematic (a static body stays static, and nothing becomes static).
    void set_body_kinematic(BodyId body, bool kinematic);
    std::uint64_t body_user_data(BodyId body) const;

    Vec3 body_position(BodyId body) const;
    Quat body_rotation(BodyId body) const;
    // Pose blended between the last two steps, alpha 0..1 (for drawing).
    Vec3 body_interpolated_position(BodyId body, float alpha) const;
    Quat body_interpolated_rotation(BodyId body, float alpha) const;
    // Teleport: velocities are kept for dynamic bodies, bodies resting on a
    // moved static body wake up.
    void set_body_pose(BodyId body, Vec3 position, Quat rotation);
    // Kinematic moves: reach the target by the end of the next step, moving
    // through the space between, so bodies standing on it ride along. On a
    // dynamic body these teleport at the next step.
    void move_body_position(BodyId body, Vec3 position);
    void move_body_rotation(BodyId body, Quat rotation);

    Vec3 body_velocity(BodyId body) const;
    void set_body_velocity(BodyId body, Vec3 velocity);
    Vec3 body_angular_velocity(BodyId body) const;        // rad/s
    void set_body_angular_velocity(BodyId body, Vec3 velocity);
    // Forces and torques act on dynamic bodies only; continuous modes last one step.
    void add_force(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
    void add_force_at_position(BodyId body, Vec3 force, Vec3 world_point, ForceMode mode = ForceMode::Force);
    void add_torque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);

    float body_mass(BodyId body) const;
    void set_body_mass(BodyId body, float mass);
    void set_body_drag(BodyId body, float drag);
    void set_body_angular_drag(BodyId body, float angular_drag);
    bool body_uses_gravity(BodyId body) const;
    void set_body_use_gravity(BodyId body, bool use_gravity);
    void set_body_continuous(BodyId body, bool continuous);
    std::uint8_t body_constraints(BodyId body) const;
    void set_body_constraints(BodyId body, std::uint8_t constraints);

    void wake_body(BodyId body);
    void sleep_body(BodyId body);
    bool body_is_sleeping(BodyId body) const;

    // ------------------------------------------------------------ shapes
    // A mesh is accepted on static bodies only (null id and a log line otherwise).
    [[nodiscard]] ShapeId create_shape(BodyId body, const ShapeDef& def);
    void destroy_shape(ShapeId shape);
    bool shape_exists(ShapeId shape) const;
    BodyId shape_body(ShapeId shape) const;                // null for a character's capsule
    CharacterId shape_character(ShapeId shape) const;      // null unless a character's capsule
    std::uint64_t shape_user_data(ShapeId shape) const;
    bool shape_is_trigger(ShapeId shape) const;
    int shape_layer(ShapeId shape) const;

    void set_shape_enabled(ShapeId shape, bool enabled);
    bool shape_enabled(ShapeId shape) const;
    void set_shape_trigger(ShapeId shape, bool is_trigger);
    void set_shape_layer(ShapeId shape, int layer);
    void set_shape_material(ShapeId shape, const PhysicsMaterial& material);
    PhysicsMaterial shape_material(ShapeId shape) const;
    void set_shape_local_pose(ShapeId shape, Vec3 center, Quat rotation);
    // Box, sphere and capsule may be resized; the type may not change.
    void set_shape_geometry(ShapeId shape, const ShapeGeometry& geometry);
    // World-space bounds; false for a disabled or unknown shape.
    bool shape_bounds(ShapeId shape, Vec3& min, Vec3& max) const;

    // ------------------------------------------------------------ character capsules
    // Kinematic: bodies do not push it and it pushes nothing; it blocks bodies
    // and counts as a body for trigger events.
    [[nodiscard]] CharacterId create_character(const CharacterDef& def);
    void destroy_character(CharacterId character);
    bool character_exists(CharacterId character) const;
    // Collide-and-slide by delta metres against solid shapes: steps up ledges
    // up to the step offset, climbs slopes up to the slope limit. Returns what
    // it touched. A disabled character does not move.
    std::uint8_t move_character(CharacterId character, Vec3 delta);
    Vec3 character_position(CharacterId character) const;   // the owner's position
    void set_character_position(CharacterId character, Vec3 position);  // teleport, no collision
    bool character_grounded(CharacterId character) const;   // the last move touched something below
    std::uint8_t character_collision_flags(CharacterId character) const;
    Vec3 character_ground_normal(CharacterId character) const;
    // Cheap when nothing changes, so owners may set it every frame.
    void set_character_shape(CharacterId character, float height, float radius, Vec3 center);
    void set_character_step_offset(CharacterId character, float step_offset);
    float character_step_offset(CharacterId character) const;
    void set_character_slope_limit(CharacterId character, float degrees);
    void set_character_skin_width(CharacterId character, float skin_width);
    void set_character_layer(CharacterId character, int layer);
    // Disabled: no collision, no triggers (its pairs end), moves do nothing.
    void set_character_enabled(CharacterId character, bool enabled);
    bool character_enabled(CharacterId character) const;
    ShapeId character_shape(CharacterId character) const;
    std::uint64_t character_user_data(CharacterId character) const;

    // ------------------------------------------------------------ joints
    [[nodiscard]] JointId create_joint(const JointDef& def);
    void destroy_joint(JointId joint);
    bool joint_exists(JointId joint) const;
    // Current angle about the joint's axis 0, 1 or 2, degrees.
    float joint_angle(JointId joint, int axis) const;

    // ------------------------------------------------------------ queries
    // Hits report the nearest surface along the cast; shapes that already
    // contain the start are not reported (as in mainstream engines). A zero
    // direction or a distance <= 0 finds nothing.
    std::optional<RaycastHit> raycast_nearest(Vec3 origin, Vec3 direction, float max_distance,
                                              const QueryFilter& filter = {}) const;
    // Every shape along the ray, nearest first, one hit per shape. Returns the count.
    std::size_t raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::vector<RaycastHit>& hits,
                            const QueryFilter& filter = {}) const;
    std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                          const QueryFilter& filter = {}) const;
    // A capsule given by its two end-sphere centres and radius, swept along
    // direction for max_distance.
    std::optional<RaycastHit> capsule_cast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                           float max_distance, const QueryFilter& filter = {}) const;
    // Shapes overlapping a box or sphere (touching counts). `shapes` is cleared first;
    // returns the count.
    std::size_t overlap_box(Vec3 center, Vec3 half_extents, Quat rotation, std::vector<ShapeId>& shapes,
                            const QueryFilter& filter = {}) const;
    std::size_t overlap_sphere(Vec3 center, float radius, std::vector<ShapeId>& shapes,
                               const QueryFilter& filter = {}) const;
    bool check_sphere(Vec3 center, float radius, const QueryFilter& filter = {}) const;

    // 2D boxes and the ray against them (XY plane). A ray starting inside a
    // box hits it at distance 0.
    [[nodiscard]] FlatBoxId create_flat_box(const FlatBoxDef& def);
    void destroy_flat_box(FlatBoxId box);
    void set_flat_box_pose(FlatBoxId box, Vec2 center, float angle);
    void set_flat_box_size(FlatBoxId box, Vec2 size);
    void set_flat_box_enabled(FlatBoxId box, bool enabled);
    void set_flat_box_layer(FlatBoxId box, int layer);
    std::optional<RaycastHit2D> raycast_2d(Vec2 origin, Vec2 direction, float max_distance,
                                           const QueryFilter& filter = {}) const;

    // ------------------------------------------------------------ events of the last step
    std::span<const TriggerEvent> trigger_events() const;
    std::span<const ContactEvent> contact_events() const;
    std::span<const ContactPoint> contact_points() const;
    std::span<const ContactPoint> contact_points(const ContactEvent& event) const;
    // Leave and End events queued since the last step by destroying or
    // disabling shapes; the next step publishes them first.
    std::span<const TriggerEvent> pending_trigger_events() const;
    std::span<const ContactEvent> pending_contact_events() const;
    // Drops the queued events naming a shape with this user data (whoever
    // owns it delivered them already).
    void drop_pending_events_with_user_data(std::uint64_t user_data);

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace afus
