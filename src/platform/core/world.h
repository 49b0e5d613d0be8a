// The world: every object of the loaded scene, the frame loop, time,
// messages and the engine systems; its scheduler (scheduler.h) keeps the
// timed sequences and delayed self-calls.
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
// Within each of its phases the systems run by their frame order (below),
// never by which one was made first.
//
// Index: system frame order, WorldSystem, World.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scheduler.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"

namespace afus {

// ---------------------------------------------------------------- system frame order
// A system's place in every phase it takes part in; lower runs first. A
// system class declares its place as `static constexpr int frame_order`; one
// that declares none runs at system_order::unspecified, after the engine's own and
// before scene loading. Ties are broken by class name, so the order never
// depends on which system a run happened to touch first.
namespace system_order {
inline constexpr int input = 100;
inline constexpr int physics = 200;
// Agents plan on the frame's first phase, after input, so a destination set
// by last frame's code is walked this frame.
inline constexpr int navigation = 250;
inline constexpr int animation = 300;
inline constexpr int interface = 400;
// Ad callbacks arrive at the start of a frame, after the interface has
// sampled the pointer, so an overlay's close button sees this frame's click.
inline constexpr int ads = 450;
inline constexpr int render = 500;
inline constexpr int audio = 600;
inline constexpr int unspecified = 800;
// Last: a load destroys every object the other systems looked at this frame.
inline constexpr int scene_loading = 900;
}  // namespace system_order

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
            add_system(std::move(s), frame_order_of<T>(), typeid(T).name());
        }
        return *static_cast<T*>(systems_by_slot_[slot]);
    }
    // The place of a system class in the frame (see system_order).
    template <class T>
    static constexpr int frame_order_of() {
        if constexpr (requires { T::frame_order; }) return T::frame_order;
        else return system_order::unspecified;
    }
    // The running order of this world's systems, first to last (tests, tools).
    std::vector<const WorldSystem*> systems_in_order() const;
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

    // Timed sequences and delayed self-calls (components use their own
    // start_sequence and invoke_later).
    Scheduler& scheduler() { return scheduler_; }
    const Scheduler& scheduler() const { return scheduler_; }


private:
    friend class Object;
    friend class Component;
    friend class Transform;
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
    struct SystemEntry {
        std::unique_ptr<WorldSystem> system;
        int order = 0;
        const char* name = "";
    };
    void add_system(std::unique_ptr<WorldSystem> s, int order, const char* name);
    void destroy_queued();
    void destroy_now(Object& o);
    void destroy_component_now(Component& c);
    void mark_destroy(Object& o);
    void stop_sequences_of_object(Object& o);
    void note_moved(Object& o);
    void tag_changed(Object& o, const std::string& old_tag);
    void compact_lists();
    SequenceHandle start_sequence(Component& owner, Sequence s);

    Time time_;
    Scheduler scheduler_{time_};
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
    std::vector<SystemEntry> systems_;  // by frame order
    std::vector<WorldSystem*> systems_by_slot_;
    std::mt19937 random_{12345u};
    bool quit_requested_ = false;
    float physics_accumulator_ = 0;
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
