// The world: every object of the loaded scene, the frame loop, time, timed
// sequences, delayed self-calls, messages and the engine systems.
//
// One frame (step_frame), in this order:
//   1. systems' begin_frame (input sampling)
//   2. time advances (real frame time clamped to max_delta_time)
//   3. physics steps while due: fixed_update of behaviours, sequences waiting
//      for a physics step, systems' physics_step (one Bullet step and its events)
//   4. update of behaviours
//   5. sequences (next frame, scaled and real waits, conditions), then delayed calls
//   6. systems' animate (animators, root motion, inverse kinematics)
//   7. late_update of behaviours
//   8. systems' render
//   9. sequences waiting for the end of the frame; queued destruction;
//      systems' end_frame (a requested scene load happens there)
//
// Index: Time, WorldSystem, World.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace afus {

// ---------------------------------------------------------------- Time
struct Time {
    float delta_time = 0;           // scaled; equals fixed_delta_time inside a physics step
    float unscaled_delta_time = 0;  // real frame time, clamped
    float time_scale = 1;           // 0 pauses physics steps, scaled waits and scaled motion
    float fixed_delta_time = 0.02f; // physics step, settable at run time
    float max_delta_time = 1.0f / 3.0f;
    double time = 0;                // scaled game time since start
    double unscaled_time = 0;       // real time since start
    double fixed_time = 0;          // scaled time of the last physics step
    std::uint64_t frame_count = 0;
    std::uint64_t physics_step_count = 0;
    bool in_physics_step = false;
    // Kept for the window front end's frame pacing.
    int target_frame_rate = -1;     // -1: as fast as vertical sync allows
    int vsync_count = 1;
};

// ---------------------------------------------------------------- WorldSystem
// An engine module hooked into the frame loop (physics, animation, input,
// rendering, scene loading). One instance per world, made on first use.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void begin_frame(World&) {}
    virtual void physics_step(World&, float /*dt*/) {}
    virtual void animate(World&, float /*dt*/) {}
    virtual void render(World&) {}
    virtual void end_frame(World&) {}
    // Before every object of the world is destroyed (scene unload).
    virtual void before_clear(World&) {}
};

// ---------------------------------------------------------------- World
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects
    Object& create_object(std::string name = "Object", Object* parent = nullptr);
    // Deep copy of `source` and its children with every component's settings;
    // references inside the copied hierarchy point at the copies. A template's
    // copy is active.
    Object& instantiate(const Object& source, Object* parent = nullptr);
    Object& instantiate(const Object& source, Vec3 position, Quat rotation, Object* parent = nullptr);
    // Queued to the end of the frame; children go too.
    void destroy(Object& object);
    void destroy(Object& object, float delay_seconds);  // scaled seconds
    void destroy(Component& component);
    // Destroys every object now (on_disable, on_destroy); used by scene loads.
    void clear();

    const std::vector<Object*>& roots() const { return roots_; }
    std::size_t object_count() const { return objects_.size(); }
    // Batch creation: awake and on_enable are held back until end_batch, so
    // that creation runs for every object of a scene before any start.
    void begin_batch();
    void end_batch();

    // ---- look-ups
    Object* find_first_with_tag(std::string_view tag) const;  // active objects only
    void find_all_with_tag(std::string_view tag, std::vector<Object*>& out) const;
    Object* find_by_path(std::string_view path) const;         // "Player/Rig/Main Camera"
    Object* find_by_scene_id(std::string_view id) const;
    Object* find_by_name(std::string_view name) const;         // active objects only
    template <class T>
    T* find_first_of_type() const {
        return static_cast<T*>(find_first_of_type(T::static_type()));
    }
    template <class T>
    void find_all_of_type(std::vector<T*>& out, bool include_inactive = false) const {
        std::vector<Component*> found;
        find_all_of_type(T::static_type(), found, include_inactive);
        for (Component* c : found) out.push_back(static_cast<T*>(c));
    }
    Component* find_first_of_type(const TypeInfo& type) const;
    void find_all_of_type(const TypeInfo& type, std::vector<Component*>& out, bool include_inactive = false) const;

    // ---- messages
    // Calls `method` (no argument) on every component of `target` that defines
    // it, enabled or not, then on each ancestor up to the root. Returns the
    // number of calls; no receiver means nothing happens.
    int send_message_upwards(Object& target, std::string_view method);
    // On `target`'s components only.
    int send_message(Object& target, std::string_view method, const Value& arg = {});

    // ---- time and frame loop
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void step_frame(float real_dt);
    std::mt19937& random() { return random_; }
    void seed_random(std::uint32_t seed) { random_.seed(seed); }
    float random_range(float min_inclusive, float max_inclusive);
    int random_range_int(int min_inclusive, int max_exclusive);

    // ---- systems
    template <class T>
    T& system() {
        std::size_t slot = system_slot<T>();
        if (slot >= systems_by_slot_.size()) systems_by_slot_.resize(slot + 1, nullptr);
        if (!systems_by_slot_[slot]) {
            auto s = std::make_unique<T>(*this);
            systems_by_slot_[slot] = s.get();
            systems_.push_back(std::move(s));
        }
        return *static_cast<T*>(systems_by_slot_[slot]);
    }
    template <class T>
    T* find_system() const {
        std::size_t slot = system_slot<T>();
        return slot < systems_by_slot_.size() ? static_cast<T*>(systems_by_slot_[slot]) : nullptr;
    }

    // Objects whose world pose changed since the last call of
    // clear_moved_objects (the physics world's sync list).
    const std::vector<ObjectRef>& moved_objects() const { return moved_; }
    void clear_moved_objects();

    // Quitting: the front end or runner stops after this frame.
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // The world running the current frame (one per process in the game).
    static World* current() { return current_; }

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    struct SequenceEntry {
        Sequence::Handle coroutine;
        Handle owner;
        std::uint32_t id = 0;
    };
    struct DelayedCall {
        Handle owner;
        std::string method;
        double due = 0;
        std::uint64_t after_frame = 0;
    };
    struct TimedDestroy {
        ObjectRef object;
        double due = 0;
    };

    static std::size_t next_system_slot();
    template <class T>
    static std::size_t system_slot() {
        static const std::size_t slot = next_system_slot();
        return slot;
    }

    void register_object(std::unique_ptr<Object> o);
    void on_component_attached(Component& c);
    void on_activation_changed(Object& o, bool now_active);
    void activate_component(Component& c);
    void deactivate_component(Component& c);
    void run_pending_starts();
    void run_phase(std::vector<Component*>& list, void (Component::*fn)());
    void physics_steps();
    void resume_sequences(WaitKind pass);
    bool sequence_due(const Sequence::promise_type& p, WaitKind pass) const;
    void resume(std::size_t index);
    void run_delayed_calls();
    void destroy_queued();
    void destroy_now(Object& o);
    void destroy_component_now(Component& c);
    void mark_destroy(Object& o);
    void stop_sequences_of(Handle owner);
    void stop_sequences_of_object(Object& o);
    void note_moved(Object& o);
    void tag_changed(Object& o, const std::string& old_tag);
    void compact_lists();
    SequenceHandle start_sequence(Component& owner, Sequence s);
    void stop_sequence(SequenceHandle h);
    bool sequence_alive(std::uint32_t id) const;

    Time time_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // Tag look-ups take a string_view and build no string (some run every frame).
    std::unordered_map<std::string, std::vector<Object*>, TagHash, std::equal_to<>> tagged_;
    std::vector<std::vector<Component*>> by_type_;  // by TypeInfo::index
    std::vector<Component*> fixed_list_, update_list_, late_list_;
    std::vector<Component*> start_queue_;
    bool lists_dirty_ = false;
    std::vector<SequenceEntry> sequences_;
    bool sequences_dirty_ = false;
    std::uint32_t next_sequence_id_ = 1;
    std::vector<DelayedCall> delayed_;
    std::vector<TimedDestroy> timed_destroy_;
    std::vector<Object*> destroy_queue_;
    std::vector<Component*> component_destroy_queue_;
    // Taken out of the world this frame; freed after the lists drop them, so
    // that no list ever holds a freed component.
    std::vector<std::unique_ptr<Object>> doomed_objects_;
    std::vector<std::unique_ptr<Component>> doomed_components_;
    std::vector<ObjectRef> moved_;
    int batch_depth_ = 0;
    std::vector<Object*> batch_objects_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systems_by_slot_;
    std::mt19937 random_{12345u};
    bool quit_requested_ = false;
    float physics_accumulator_ = 0;
    static World* current_;
};

template <class T>
bool register_unique_instance(Ref<T>& slot, T& self) {
    T* existing = slot.get();
    if (existing && existing != &self) {
        self.world().destroy(self.object());
        return false;
    }
    slot = Ref<T>(&self);
    return true;
}

}  // namespace afus
