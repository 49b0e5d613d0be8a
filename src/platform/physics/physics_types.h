// Plain types of the physics server: ids, definitions, hits and events.
//
// Index: ids; enumerations; materials; shape, body, character and joint
// definitions; query filter and hits; trigger and contact events; 2D boxes.
//
// Units: metres, seconds, kilograms; angles in degrees, but angular velocity
// in radians per second, as mainstream engines report it. Directions need not
// be normalised.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/math.h"

namespace afus {

template <class T>
class Describe;

// ---------------------------------------------------------------- ids
// An index into one of the world's tables plus the generation of that slot:
// once the thing is destroyed the slot's generation moves on and every old id
// to it resolves to nothing. Index 0 is never used, so a default id is null.
template <class Tag>
struct PhysicsId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool is_null() const { return index == 0; }
    constexpr bool operator==(const PhysicsId&) const = default;
};
using BodyId = PhysicsId<struct BodyIdTag>;
using ShapeId = PhysicsId<struct ShapeIdTag>;
using CharacterId = PhysicsId<struct CharacterIdTag>;
using JointId = PhysicsId<struct JointIdTag>;
using FlatBoxId = PhysicsId<struct FlatBoxIdTag>;

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// ---------------------------------------------------------------- enumerations
enum class BodyKind : std::uint8_t {
    Static,     // never moves by simulation; moved only by set_body_pose
    Dynamic,    // simulated: gravity, forces, contacts
    Kinematic,  // moved by code; pushes dynamic bodies, is never pushed
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh };

enum class ForceMode : std::uint8_t {
    Force,           // newtons, continuous: scaled by the step time and the mass
    Acceleration,    // m/s^2, continuous: scaled by the step time, not the mass
    Impulse,         // N*s, at once: scaled by the mass
    VelocityChange,  // m/s, at once
};

// How two materials' values are joined. When the two shapes ask for different
// modes, the later one in this list wins (as in mainstream engines).
enum class CombineMode : std::uint8_t { Average, Minimum, Multiply, Maximum };

// Whether a query sees trigger shapes.
enum class QueryTriggers : std::uint8_t { UseWorldSetting, Collide, Ignore };

// Freezing, as bits of BodyDef::constraints: world axes.
enum BodyConstraint : std::uint8_t {
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

// What the character capsule touched during its last move, as bits.
enum CollisionFlags : std::uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1 << 0,
    kCollidedAbove = 1 << 1,
    kCollidedBelow = 1 << 2,
};

// ---------------------------------------------------------------- materials
struct PhysicsMaterial {
    float dynamic_friction = 0.6f;  // while sliding
    float static_friction = 0.6f;   // while (nearly) at rest against the other shape
    float bounciness = 0.0f;        // 0 = no bounce, 1 = no energy lost
    CombineMode friction_combine = CombineMode::Average;
    CombineMode bounce_combine = CombineMode::Average;
    constexpr bool operator==(const PhysicsMaterial&) const = default;

    // Scene files write it inline as { "dynamicFriction", "staticFriction",
    // "bounciness", "frictionCombine", "bounceCombine" } (physics_material.cpp).
    static void describe(Describe<PhysicsMaterial>& d);
};

// ---------------------------------------------------------------- shapes
// The size of a shape in world units: the caller has already applied the
// transform's scale.
struct ShapeGeometry {
    ShapeType type = ShapeType::Box;
    Vec3 half_extents{0.5f, 0.5f, 0.5f};  // Box
    float radius = 0.5f;                  // Sphere, Capsule
    float height = 2.0f;                  // Capsule: total, end caps included (at least 2 * radius)
    int axis = 1;                         // Capsule: 0 = x, 1 = y, 2 = z
    // Mesh (static bodies only): triangles as index triples into vertices, in
    // the shape's local space. Copied at creation; the spans need not outlive the call.
    std::span<const Vec3> vertices;
    std::span<const std::uint32_t> indices;

    static ShapeGeometry box(Vec3 half_extents) { return {.type = ShapeType::Box, .half_extents = half_extents}; }
    static ShapeGeometry sphere(float radius) { return {.type = ShapeType::Sphere, .radius = radius}; }
    static ShapeGeometry capsule(float radius, float height, int axis = 1) {
        return {.type = ShapeType::Capsule, .radius = radius, .height = height, .axis = axis};
    }
    static ShapeGeometry mesh(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices) {
        return {.type = ShapeType::Mesh, .vertices = vertices, .indices = indices};
    }
};

struct ShapeDef {
    ShapeGeometry geometry;
    Vec3 center{};                     // offset from the body's origin, body space
    Quat rotation = Quat::identity();  // relative to the body
    bool is_trigger = false;           // reports overlaps, never collides
    bool enabled = true;               // a disabled shape is invisible to everything
    int layer = 0;                     // 0..31
    PhysicsMaterial material;
    std::uint64_t user_data = 0;       // handed back in hits and events
};

// ---------------------------------------------------------------- bodies
struct BodyDef {
    BodyKind kind = BodyKind::Static;
    Vec3 position{};
    Quat rotation = Quat::identity();
    float mass = 1.0f;                   // kg, dynamic bodies
    float drag = 0.0f;                   // 1/s: each step velocity *= max(0, 1 - drag * dt)
    float angular_drag = 0.05f;          // 1/s, as drag for the angular velocity
    bool use_gravity = true;
    bool continuous = false;             // swept collision against fast tunnelling
    std::uint8_t constraints = 0;        // BodyConstraint bits
    Vec3 linear_velocity{};              // m/s
    Vec3 angular_velocity{};             // radians per second, world axes
    std::uint64_t user_data = 0;
};

// ---------------------------------------------------------------- character capsule
struct CharacterDef {
    Vec3 position{};                 // the owner's position; the capsule sits at position + center
    Vec3 center{};
    float height = 2.0f;             // total, end caps included
    float radius = 0.5f;
    float step_offset = 0.3f;        // highest ledge climbed without jumping, metres
    float slope_limit = 45.0f;       // steepest walkable slope, degrees
    float skin_width = 0.08f;        // the capsule keeps this far from what it touches
    int layer = 0;
    bool enabled = true;
    std::uint64_t user_data = 0;
};

// ---------------------------------------------------------------- joints
enum class JointMotion : std::uint8_t { Locked, Limited, Free };

// A spring that acts only past a limit: stiffness in N*m per radian past the
// limit for angles (N/m for distances), damper in N*m*s per radian (N*s/m).
// Spring 0 makes the limit hard.
struct JointLimitSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    constexpr bool operator==(const JointLimitSpring&) const = default;
};

// A six-degree-of-freedom joint holding a body to the world. The joint's axes
// are the body's local axes at creation; the world end sits where the anchor
// is at creation.
struct JointDef {
    BodyId body;
    Vec3 anchor{};                   // body space
    JointMotion x_motion = JointMotion::Free, y_motion = JointMotion::Free, z_motion = JointMotion::Free;
    JointMotion angular_x_motion = JointMotion::Free;
    JointMotion angular_y_motion = JointMotion::Free;
    JointMotion angular_z_motion = JointMotion::Free;
    float linear_limit = 0.0f;             // metres from the anchor, each limited axis
    float low_angular_x_limit = 0.0f;      // degrees
    float high_angular_x_limit = 0.0f;     // degrees
    float angular_y_limit = 0.0f;          // degrees either way
    float angular_z_limit = 0.0f;          // degrees either way
    JointLimitSpring linear_limit_spring;
    JointLimitSpring angular_x_limit_spring;
    JointLimitSpring angular_yz_limit_spring;
    bool operator==(const JointDef&) const = default;
};

// ---------------------------------------------------------------- queries
struct QueryFilter {
    std::uint32_t layer_mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::UseWorldSetting;
};

struct RaycastHit {
    ShapeId shape;
    BodyId body;              // null for a character capsule
    CharacterId character;    // set when the hit shape is a character capsule
    Vec3 point{};
    Vec3 normal{};            // points out of the hit shape
    float distance = 0.0f;    // along the cast from its start
    std::uint64_t user_data = 0;
};

// ---------------------------------------------------------------- events
enum class TriggerPhase : std::uint8_t { Enter, Stay, Leave };
enum class ContactPhase : std::uint8_t { Begin, Stay, End };

// One trigger pair in one physics step. At least one of the two shapes is a
// trigger; which ones are is in a_is_trigger / b_is_trigger.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ShapeId a, b;
    std::uint64_t a_user_data = 0, b_user_data = 0;
    bool a_is_trigger = false, b_is_trigger = false;
};

struct ContactPoint {
    Vec3 point{};
    Vec3 normal{};           // from shape b towards shape a
    float separation = 0.0f; // negative when the shapes overlap
};

// One touching pair of solid shapes in one physics step, at least one of them
// on a dynamic body. Points index into PhysicsWorld::contact_points().
struct ContactEvent {
    ContactPhase phase = ContactPhase::Begin;
    ShapeId a, b;
    BodyId body_a, body_b;
    std::uint64_t a_user_data = 0, b_user_data = 0;
    Vec3 relative_velocity{};  // velocity of a minus velocity of b before the step, m/s
    std::uint32_t first_point = 0;
    std::uint32_t point_count = 0;  // 0 for End
};

// ---------------------------------------------------------------- 2D boxes
// Boxes in the XY plane for the one 2D ray query the game needs.
struct FlatBoxDef {
    Vec2 center{};
    Vec2 size{1.0f, 1.0f};   // full width and height
    float angle = 0.0f;      // degrees, counter-clockwise about +z
    int layer = 0;
    bool is_trigger = false;
    bool enabled = true;
    std::uint64_t user_data = 0;
};

struct RaycastHit2D {
    FlatBoxId box;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.0f;
    std::uint64_t user_data = 0;
};

}  // namespace afus
