// Machinery behind PhysicsWorld: the Bullet objects and our records of them.
// Private to src/platform/physics; nothing outside includes it.
//
// How our records map onto Bullet:
//  - A static body has no Bullet object of its own: each of its enabled shapes
//    is one static btCollisionObject placed at body pose * shape pose.
//  - A dynamic or kinematic body is one btRigidBody whose btCompoundShape holds
//    its enabled solid shapes (child index -> shape in BodyRec::children), with
//    the centre of mass at the volume-weighted centre of those shapes. Its
//    trigger shapes are separate no-response objects that follow the body.
//  - A character capsule is one kinematic btCollisionObject (for triggers,
//    queries and the bodies it blocks) plus an unlinked sweep capsule, grown by
//    the skin width, that the mover casts.
//  - Every btCollisionObject's user pointer is the Proxy that says what it is;
//    the broadphase filter and every query read only the Proxy.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace afus {

// ---------------------------------------------------------------- conversions
inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform make_transform(Vec3 p, Quat q) { return btTransform(to_bt(q.normalized()), to_bt(p)); }
inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// ---------------------------------------------------------------- slot pools
// Records live in unique_ptrs so that their addresses stay put: Bullet objects
// point back at them through their Proxy.
template <class Rec>
class SlotPool {
public:
    SlotPool() { slots_.emplace_back(); }  // slot 0 stays empty: index 0 means null

    Rec* add(std::unique_ptr<Rec> rec) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        rec->index = index;
        rec->generation = slot.generation;
        slot.rec = std::move(rec);
        return slot.rec.get();
    }
    Rec* get(std::uint32_t index, std::uint32_t generation) const {
        if (index == 0 || index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        return slot.generation == generation ? slot.rec.get() : nullptr;
    }
    void remove(std::uint32_t index) {
        Slot& slot = slots_[index];
        slot.rec.reset();
        ++slot.generation;
        free_.push_back(index);
    }
    std::uint32_t end_index() const { return static_cast<std::uint32_t>(slots_.size()); }
    Rec* at(std::uint32_t index) const { return slots_[index].rec.get(); }

private:
    struct Slot {
        std::unique_ptr<Rec> rec;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

struct BodyRec;
struct ShapeRec;
struct CharacterRec;

// A y-axis capsule that can change size in place, so the objects pointing at
// it (a linked collision object, the mover's sweeps) stay valid.
ATTRIBUTE_ALIGNED16(class) ResizableCapsule : public btCapsuleShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();
    ResizableCapsule(float radius, float cylinder) : btCapsuleShape(radius, cylinder) {}
    // Exactly what btCapsuleShape's constructor sets up for its y axis.
    void resize(float radius, float cylinder) {
        setImplicitShapeDimensions(btVector3(radius, 0.5f * cylinder, radius));
        m_collisionMargin = radius;
    }
};

// ---------------------------------------------------------------- proxy
enum class ProxyKind : std::uint8_t {
    StaticShape,  // one shape of a static body
    Compound,     // the solid shapes of a dynamic or kinematic body
    BodyTrigger,  // one trigger shape of a dynamic or kinematic body
    Character,    // a character capsule
};

struct Proxy {
    ProxyKind kind = ProxyKind::StaticShape;
    BodyRec* body = nullptr;    // null for a character
    ShapeRec* shape = nullptr;  // null for a compound: resolve children by index
    std::uint32_t layer_bits = 0;
    bool trigger = false;
    bool moving = false;        // dynamic, kinematic or character
    bool dynamic = false;       // a simulated body
};

// ---------------------------------------------------------------- records
struct ShapeRec {
    std::uint32_t index = 0, generation = 0;
    BodyRec* body = nullptr;
    CharacterRec* character = nullptr;

    ShapeType type = ShapeType::Box;
    Vec3 half_extents{};
    float radius = 0, height = 0;
    int axis = 1;
    Vec3 center{};
    Quat rotation = Quat::identity();
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    PhysicsMaterial material;
    std::uint64_t user_data = 0;

    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static shapes, body triggers, characters
    Proxy proxy;
    int child_index = -1;  // in its body's compound while linked there
    bool linked = false;   // in the Bullet world (own object) or in the compound

    ShapeId id() const { return {index, generation}; }
    btTransform local_transform() const { return make_transform(center, rotation); }
};

struct BodyRec {
    std::uint32_t index = 0, generation = 0;
    BodyKind kind = BodyKind::Static;
    Vec3 position{};                    // static bodies; moving ones read Bullet
    Quat rotation = Quat::identity();
    float mass = 1, drag = 0, angular_drag = 0.05f;
    bool use_gravity = true, continuous = false;
    std::uint8_t constraints = 0;
    std::uint64_t user_data = 0;

    std::vector<ShapeRec*> shapes;
    std::vector<ShapeRec*> children;     // compound child index -> shape
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    Vec3 com{};                          // centre of mass, body space
    Proxy proxy;

    Vec3 previous_position{};            // pose before the last step, for interpolation
    Quat previous_rotation = Quat::identity();
    btVector3 prestep_velocity{0, 0, 0};
    float damping_dt = -1;               // the step time the Bullet damping was worked out for

    BodyId id() const { return {index, generation}; }
    bool moving() const { return kind != BodyKind::Static; }
};

struct CharacterRec {
    std::uint32_t index = 0, generation = 0;
    Vec3 position{};
    Vec3 center{};
    float height = 2, radius = 0.5f;
    float step_offset = 0.3f, slope_limit = 45, skin_width = 0.08f;
    bool enabled = true;
    std::uint64_t user_data = 0;

    ShapeRec* shape = nullptr;           // the capsule others see
    ResizableCapsule sweep_shape{0.5f, 1.0f};   // grown by the skin width
    btCollisionObject sweep_object;      // never linked; for overlap recovery
    bool grounded = false;
    std::uint8_t flags = 0;
    Vec3 ground_normal{};
    bool needs_recovery = true;

    CharacterId id() const { return {index, generation}; }
    Vec3 capsule_center() const { return position + center; }
};

struct JointRec {
    std::uint32_t index = 0, generation = 0;
    BodyRec* body = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    // Soft limits we drive ourselves: Bullet's axis is left free and a spring
    // pulls back only past the limit.
    struct SoftLimit {
        bool active = false;
        float low = 0, high = 0;  // radians (metres for linear axes)
        JointLimitSpring spring;
    };
    SoftLimit angular[3];
    SoftLimit linear[3];
};

struct FlatBoxRec {
    std::uint32_t index = 0, generation = 0;
    Vec2 center{};
    Vec2 half{0.5f, 0.5f};
    float cos_a = 1, sin_a = 0;
    int layer = 0;
    bool trigger = false, enabled = true;
    std::uint64_t user_data = 0;
};

// ---------------------------------------------------------------- pair tracking
struct TrackedPair {
    std::uint64_t key = 0;  // lower shape index << 32 | higher shape index
    ShapeId a, b;
    BodyId body_a, body_b;
    std::uint64_t a_user = 0, b_user = 0;
    bool a_trigger = false, b_trigger = false;
    btVector3 relative_velocity{0, 0, 0};
    std::uint32_t first_point = 0, point_count = 0;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorldImpl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const PhysicsWorldImpl& world_;
};

// ---------------------------------------------------------------- the world
struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(const WorldSettings& settings);
    ~PhysicsWorldImpl();

    WorldSettings settings;
    std::uint32_t layer_rows[kPhysicsLayerCount];  // bit b of row a: layers a and b collide

    // Bullet, in construction order.
    btDefaultCollisionConfiguration collision_config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;

    SlotPool<BodyRec> bodies;
    SlotPool<ShapeRec> shapes;
    SlotPool<CharacterRec> characters;
    SlotPool<JointRec> joints;
    SlotPool<FlatBoxRec> flat_boxes;

    std::uint64_t steps = 0;
    float last_dt = 0;
    mutable bool aabbs_stale = false;   // moving bodies moved since their broadphase bounds
    mutable std::vector<std::pair<const btDbvtNode*, float>> ray_stack;  // scratch of raycast_nearest

    // Events: published by the last step, pending from removals since.
    std::vector<TriggerEvent> trigger_events, pending_trigger_events;
    std::vector<ContactEvent> contact_events, pending_contact_events;
    std::vector<ContactPoint> contact_points;
    std::vector<TrackedPair> trigger_pairs, contact_pairs;          // as of the last step, sorted by key
    std::vector<TrackedPair> scan_triggers, scan_contacts;          // scratch of the step
    std::vector<ContactPoint> scan_points;

    // ---- lookups (physics_world.cpp). `what` is the caller's __PRETTY_FUNCTION__:
    // a stale id logs one line "PhysicsWorld::caller: no body 3:1"; null stays quiet.
    BodyRec* body(BodyId id, const char* what) const;
    ShapeRec* shape(ShapeId id, const char* what) const;
    CharacterRec* character(CharacterId id, const char* what) const;

    // ---- layers and filtering (physics_layers.cpp)
    bool layer_bits_collide(std::uint32_t a, std::uint32_t b) const;
    bool pair_allowed(const Proxy& a, const Proxy& b) const;
    bool hits_triggers(const QueryFilter& filter) const {
        return filter.triggers == QueryTriggers::UseWorldSetting ? settings.queries_hit_triggers
                                                                 : filter.triggers == QueryTriggers::Collide;
    }
    // Which of our shapes a Bullet hit stands for (child index for a compound).
    static ShapeRec* resolve(const btCollisionObject* object, int child_index);
    static const Proxy* proxy_of(const btCollisionObject* object) {
        return object ? static_cast<const Proxy*>(object->getUserPointer()) : nullptr;
    }
    // A filter input changed for many objects at once.
    void relink_all();
    void refresh_aabbs() const;  // physics_world.cpp

    // ---- bodies (physics_bodies.cpp)
    btTransform body_transform(const BodyRec& b) const;
    void rebuild_compound(BodyRec& b);
    void link_body(BodyRec& b);
    void unlink_body(BodyRec& b);
    void apply_body_settings(BodyRec& b);
    void apply_damping(BodyRec& b, float dt);
    void sync_body_triggers(BodyRec& b);
    void wake_bodies_touching(const btVector3& min, const btVector3& max);

    // ---- shapes (physics_shapes.cpp)
    void place_own_object(ShapeRec& s);             // static shapes and body triggers
    void link_shape(ShapeRec& s);
    void unlink_shape(ShapeRec& s);
    void destroy_shape_record(ShapeRec& s);

    // ---- events (physics_events.cpp)
    void end_pairs_of(const ShapeRec& s);
    void scan_manifolds();
    void publish_events();

    // ---- characters (physics_character.cpp)
    std::uint8_t move_character(CharacterRec& c, Vec3 delta);
    void rebuild_character_shapes(CharacterRec& c);
    void place_character(CharacterRec& c);

    // ---- joints (physics_joints.cpp)
    void apply_joint_springs();
};

// ---------------------------------------------------------------- shared helpers
// Volume of a solid shape (a mesh has none), for mass and inertia; physics_shapes.cpp.
float shape_volume(const ShapeRec& s);
// A layer in 0..31, else 0 with an error line naming `what` (a __PRETTY_FUNCTION__); physics_layers.cpp.
int clamp_layer(int layer, const char* what);
// Bullet's contact-added callback: per-shape friction and bounce; physics_contact_materials.cpp.
bool on_contact_added(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1);

}  // namespace afus
