/*
 * Creates, copies, activates and destroys the objects of a world and drives its frame. Components
 * pass through awake, on_enable and start under per-component flags, so a repeated activation does
 * not repeat a callback. New components join the type index and phase lists, and step_frame walks
 * those lists between the system hooks. Destruction has two stages: destroy only marks and queues,
 * and destroy_queued later runs the callbacks, purges the raw-pointer lists and then frees the
 * memory. That order matters, because the lists do not own what they point at.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/check.h"
#include "platform/core/log.h"

namespace afus {


// The counter is shared by every World, and system_slot caches one number per system type. A type
// therefore has the same slot in each world, and a world's slot table can hold null gaps for
// systems it has not made.
std::size_t World::next_system_slot() {
    static std::size_t next = 0;
    return next++;
}

World::World() = default;

// Objects go first, while the systems still exist: clear() calls their before_clear, and component
// callbacks may still reach them.
World::~World() {
    clear();
    systems_.clear();
}

// Keeps systems_ sorted on insertion, so the frame loop can simply walk it. With orders 100, 200
// and 500 present, a new 300 lands before the 500; equal orders compare names. The name pointer is
// stored, not copied, so it must outlive the entry, as typeid names do.
void World::add_system(std::unique_ptr<WorldSystem> s, int order, const char* name) {
    auto later = std::find_if(systems_.begin(), systems_.end(), [&](const SystemEntry& e) {
        return e.order > order || (e.order == order && std::string_view(e.name) > std::string_view(name));
    });
    systems_.insert(later, SystemEntry{std::move(s), order, name});
}

std::vector<const WorldSystem*> World::systems_in_order() const {
    std::vector<const WorldSystem*> out;
    for (const SystemEntry& e : systems_) out.push_back(e.system.get());
    return out;
}

// ---------------------------------------------------------------- objects

void World::register_object(std::unique_ptr<Object> o) {
    // The reference stays valid after the move below, since only the owning pointer changes hands.
    // index_in_world_ must always equal the object's position in objects_, because destroy_now
    // uses it to find the slot without searching.
    Object& ref = *o;
    ref.index_in_world_ = objects_.size();
    objects_.push_back(std::move(o));
    tagged_[ref.tag_].push_back(&ref);
    if (batch_depth_ > 0) batch_objects_.push_back(&ref);
}

// Links the object into the hierarchy and inherits the parent's active state before registering
// it, so components attached later see the right state. A null parent makes it a root.
Object& World::create_object(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *o;
    ref.parent_ = parent;
    if (parent) parent->children_.push_back(&ref);
    else roots_.push_back(&ref);
    ref.active_in_hierarchy_ = parent ? parent->active_in_hierarchy_ : true;
    register_object(std::move(o));
    return ref;
}

void World::begin_batch() { ++batch_depth_; }

// Only the outermost call activates anything: with two batches open the depth goes from 2 to 1 and
// the function returns; the next call reaches 0 and goes on.
void World::end_batch() {
    AFUS_ASSERT(batch_depth_ > 0);  // every end_batch closes a begin_batch
    if (batch_depth_ == 0 || --batch_depth_ > 0) return;
    // The pending list is moved into local references and emptied first, because awake may create
    // objects or open another batch that uses batch_objects_ again.
    std::vector<ObjectRef> objects;
    objects.reserve(batch_objects_.size());
    for (Object* o : batch_objects_) objects.emplace_back(o);
    batch_objects_.clear();
    // Creation for every object first, then enabling: a scene's awake calls
    // all run before any on_enable or start.
    for (ObjectRef& r : objects) {
        Object* o = r.get();
        if (!o || !o->active_in_hierarchy_) continue;
        // Indexed rather than iterated, since awake may attach more components and reallocate the
        // vector.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->awoken_ && !c->destroy_pending_) {
                c->awoken_ = true;
                c->awake();
            }
        }
    }
    for (ObjectRef& r : objects) {
        Object* o = r.get();
        if (!o || !o->active_in_hierarchy_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) activate_component(*o->components_[i]);
    }
}

// Components enter the phase lists even when disabled or inactive; run_phase filters them on each
// walk. The type index grows on demand, so look-ups must check its size. Inside a batch,
// activation is left to end_batch.
void World::on_component_attached(Component& c) {
    const TypeInfo& t = c.type();
    if (t.index >= by_type_.size()) by_type_.resize(t.index + 1);
    by_type_[t.index].push_back(&c);
    if (t.phases & kPhaseFixedUpdate) fixed_list_.push_back(&c);
    if (t.phases & kPhaseUpdate) update_list_.push_back(&c);
    if (t.phases & kPhaseLateUpdate) late_list_.push_back(&c);
    if (batch_depth_ == 0 && c.object_->active_in_hierarchy_) activate_component(c);
}

// Can be called repeatedly. awake runs once, on_enable once per period of being enabled, and the
// start queue takes a component once. Each flag is set before its callback, so a callback that
// leads back here does not run twice.
void World::activate_component(Component& c) {
    if (c.destroy_pending_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // awake may have disabled the component or deactivated its object.
    if (c.enabled_ && c.object_->active_in_hierarchy_ && !c.enabled_called_ && !c.destroy_pending_) {
        c.enabled_called_ = true;
        c.on_enable();
    }
    // A disabled component is queued as well; run_pending_starts holds it until it is active and
    // enabled.
    if (!c.started_ && !c.in_start_queue_) {
        c.in_start_queue_ = true;
        start_queue_.push_back(&c);
    }
}

// Only a component whose on_enable ran gets on_disable. awoken_ and started_ stay set, so a later
// activation calls on_enable again but neither awake nor start.
void World::deactivate_component(Component& c) {
    if (c.enabled_called_) {
        c.enabled_called_ = false;
        c.on_disable();
    }
}

void World::on_activation_changed(Object& o, bool now_active) {
    if (batch_depth_ > 0) return;  // end_batch looks at the final state
    if (now_active) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) activate_component(*o.components_[i]);
    } else {
        // Sequences stop before any on_disable runs; a later activation does not restart them
        // here.
        stop_sequences_of_object(o);
        for (std::size_t i = 0; i < o.components_.size(); ++i) deactivate_component(*o.components_[i]);
    }
}

// Rewrites references to copied objects or components, descending into lists and maps. References
// outside the copied tree are not in the map and come back unchanged.
static Value remap_value(const Value& v, const std::unordered_map<std::uint32_t, Handle>& map) {
    switch (v.kind()) {
        case Value::Kind::Object:
        case Value::Kind::Component: {
            auto it = map.find(v.as_handle().index);
            // The map is keyed by slot index alone, so the handle must also still resolve.
            // Otherwise a stale handle whose index has been reused by a source object would be
            // redirected to that object's copy.
            if (it == map.end() || HandleTable::resolve(v.as_handle()) == nullptr) return v;
            return v.kind() == Value::Kind::Object ? Value::object(it->second) : Value::component(it->second);
        }
        case Value::Kind::List: {
            std::vector<Value> items;
            for (const Value& i : v.as_list()) items.push_back(remap_value(i, map));
            return Value::list(std::move(items));
        }
        case Value::Kind::Map: {
            std::vector<std::pair<std::string, Value>> items;
            for (const auto& [k, i] : v.as_map()) items.emplace_back(k, remap_value(i, map));
            return Value::map(std::move(items));
        }
        default: return v;
    }
}

namespace {
struct CloneState {
    std::unordered_map<std::uint32_t, Handle> map;  // source slot index -> copy handle
    std::vector<std::pair<const Component*, Component*>> components;
};
}  // namespace

// Builds the copied hierarchy parent first and records every source-to-copy pair. Field values
// wait for instantiate, since a field may refer to something that has not been copied yet. It must
// run inside a batch, or components would awake with unfilled fields.
static Object& clone_tree(World& w, const Object& src, Object* parent, CloneState& st, bool is_root) {
    Object& o = w.create_object(src.name(), parent);
    st.map[src.handle().index] = o.handle();
    o.set_tag(src.tag());
    o.set_layer(src.layer());
    o.transform().set_local_position(src.transform().local_position());
    o.transform().set_local_rotation(src.transform().local_rotation());
    o.transform().set_local_scale(src.transform().local_scale());
    // Only the root of a template is forced active; children keep their own active flag, and so
    // does the root of an ordinary source.
    o.set_active(is_root && src.is_template() ? true : src.active_self());
    for (const auto& c : src.components()) {
        // Components already destroyed and types without a create function have no copy.
        if (c->is_destroyed() || !c->type().create) continue;
        Component* copy = o.add_component(c->type());
        copy->set_enabled(c->enabled());
        st.map[c->handle().index] = copy->handle();
        st.components.emplace_back(c.get(), copy);
    }
    for (Object* child : src.children()) clone_tree(w, *child, &o, st, false);
    return o;
}

// Works in two passes under one batch: first the whole tree, then the fields with references
// remapped. awake therefore sees complete settings, unless the caller holds a batch open, in which
// case it waits for that one.
Object& World::instantiate(const Object& source, Object* parent) {
    begin_batch();
    CloneState st;
    Object& copy = clone_tree(*this, source, parent, st, true);
    for (auto& [src, dst] : st.components) {
        const TypeInfo& t = src->type();
        const void* sb = t.self(const_cast<Component*>(src));
        void* db = t.self(dst);
        for (const FieldInfo& f : t.fields.fields) {
            // clone_tree has already applied this through set_enabled.
            if (f.name == "enabled") continue;
            std::string err = f.set(db, remap_value(f.get(sb), st.map));
            // A field's own value read back must fit it: anything else is a describe() mistake.
            AFUS_ASSERT(err.empty());
            if (!err.empty()) log_error("copy of \"" + source.name() + "\": " + t.name + "." + f.name + ": " + err);
        }
    }
    end_batch();
    return copy;
}

Object& World::instantiate(const Object& source, Vec3 position, Quat rotation, Object* parent) {
    // The outer batch holds back the inner one: depth runs 0, 1, 2, 1, and callbacks wait for the
    // final end_batch. Without it awake would run before the requested position and rotation are
    // set.
    begin_batch();
    Object& copy = instantiate(source, parent);
    copy.transform().set_position_and_rotation(position, rotation);
    end_batch();
    return copy;
}

// Marks the whole subtree at once, so look-ups that test the flag stop returning these objects
// although they live until the queue is processed.
void World::mark_destroy(Object& o) {
    o.destroy_pending_ = true;
    for (Object* c : o.children_) mark_destroy(*c);
}

// Only the top object is queued, because destroy_now takes the children along. A second call on a
// marked object does nothing.
void World::destroy(Object& object) {
    if (object.destroy_pending_) return;
    mark_destroy(object);
    destroy_queue_.push_back(&object);
}

void World::destroy(Object& object, float delay_seconds) {
    if (delay_seconds <= 0) {
        destroy(object);
        return;
    }
    // At time 10 a delay of 2.5 gives a due time of 12.5. The object is not marked until then, and
    // the reference lets destroy_queued skip one that has gone in the meantime.
    timed_destroy_.push_back({ObjectRef(&object), time_.time + delay_seconds});
}

void World::destroy(Component& component) {
    if (component.destroy_pending_) return;
    component.destroy_pending_ = true;
    component_destroy_queue_.push_back(&component);
}

// Balances the callbacks that ran: on_disable only after on_enable, on_destroy only after awake.
// Memory is not freed here, since the phase lists may still point at the component.
void World::destroy_component_now(Component& c) {
    c.destroy_pending_ = true;
    if (c.enabled_called_) {
        c.enabled_called_ = false;
        c.on_disable();
    }
    if (c.awoken_) c.on_destroy();
    scheduler_.forget(c.handle_);
}

// Takes an object and its subtree out of the world but parks the owner in doomed_objects_.
// removed_ guards against a second visit.
void World::destroy_now(Object& o) {
    if (o.removed_) return;
    o.removed_ = true;
    // Children first, so that a parent's on_destroy still sees a consistent subtree above.
    while (!o.children_.empty()) destroy_now(*o.children_.back());
    for (auto& c : o.components_) destroy_component_now(*c);
    if (o.parent_) std::erase(o.parent_->children_, &o);
    else std::erase(roots_, &o);
    auto it = tagged_.find(o.tag_);
    if (it != tagged_.end()) std::erase(it->second, &o);
    lists_dirty_ = true;
    // Read only after the children are gone, since removing them may have moved this object to
    // another slot.
    std::size_t idx = o.index_in_world_;
    doomed_objects_.push_back(std::move(objects_[idx]));
    // Fills the hole with the last object: removing slot 1 of 5 moves slot 4 into it and updates
    // its index. When the removed object is itself last, the step must be skipped, because that
    // slot is already null. objects_ therefore does not keep creation order.
    if (idx + 1 != objects_.size()) {
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->index_in_world_ = idx;
    }
    objects_.pop_back();
}

// Reads destroy_pending_ through each pointer, so it must run before the doomed components are
// freed.
void World::compact_lists() {
    if (!lists_dirty_) return;
    auto gone = [](Component* c) { return c->destroy_pending_; };
    std::erase_if(fixed_list_, gone);
    std::erase_if(update_list_, gone);
    std::erase_if(late_list_, gone);
    std::erase_if(start_queue_, gone);
    for (auto& v : by_type_) std::erase_if(v, gone);
    lists_dirty_ = false;
}

// Due timed entries are turned into ordinary requests first, so they are carried out in this same
// call.
void World::destroy_queued() {
    for (std::size_t i = 0; i < timed_destroy_.size();) {
        if (time_.time >= timed_destroy_[i].due) {
            if (Object* o = timed_destroy_[i].object.get()) destroy(*o);
            timed_destroy_.erase(timed_destroy_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Single components first (their objects may survive).
    while (!component_destroy_queue_.empty()) {
        std::vector<Component*> queue;
        queue.swap(component_destroy_queue_);
        for (Component* c : queue) {
            Object* o = c->object_;
            if (o->destroy_pending_) continue;  // goes with its object below
            destroy_component_now(*c);
            lists_dirty_ = true;
            for (auto& p : o->components_)
                if (p.get() == c) doomed_components_.push_back(std::move(p));
            // Moving the owner to the doomed list left a null entry in the object's vector; this
            // removes it.
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& p) { return !p; });
        }
    }
    while (!destroy_queue_.empty()) {
        std::vector<ObjectRef> queue;
        for (Object* o : destroy_queue_) queue.emplace_back(o);
        destroy_queue_.clear();
        for (ObjectRef& r : queue)
            if (Object* o = r.get()) destroy_now(*o);  // one that went with its parent is skipped there
    }
    // One pass over the lists for everything destroyed this frame, then free it.
    compact_lists();
    doomed_components_.clear();
    doomed_objects_.clear();
}

// Systems are told first, while every object is intact. Then all on_disable calls run before the
// first on_destroy, so a component can still reach others in both rounds. An open batch is
// abandoned.
void World::clear() {
    for (auto& s : systems_) s.system->before_clear(*this);
    batch_depth_ = 0;
    batch_objects_.clear();
    // Everything is still alive while on_disable and on_destroy run.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        for (auto& c : objects_[i]->components_)
            if (c->enabled_called_) {
                c->enabled_called_ = false;
                c->on_disable();
            }
    for (std::size_t i = 0; i < objects_.size(); ++i)
        for (auto& c : objects_[i]->components_) {
            c->destroy_pending_ = true;
            if (c->awoken_) {
                c->awoken_ = false;
                c->on_destroy();
            }
        }
    // The lists of raw pointers are emptied before objects_ frees what they point at.
    scheduler_.clear();
    timed_destroy_.clear();
    destroy_queue_.clear();
    component_destroy_queue_.clear();
    fixed_list_.clear();
    update_list_.clear();
    late_list_.clear();
    start_queue_.clear();
    by_type_.clear();
    tagged_.clear();
    moved_.clear();
    roots_.clear();
    // Components may hold nothing that outlives them; free children before parents is not needed
    // because objects do not own each other.
    objects_.clear();
}

// ---------------------------------------------------------------- look-ups

Object* World::find_first_with_tag(std::string_view tag) const {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    for (Object* o : it->second)
        if (o->active_in_hierarchy_ && !o->destroy_pending_) return o;
    return nullptr;
}

void World::find_all_with_tag(std::string_view tag, std::vector<Object*>& out) const {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    for (Object* o : it->second)
        if (o->active_in_hierarchy_ && !o->destroy_pending_) out.push_back(o);
}

// Expects o.tag_ to hold the new tag already. The object joins the end of the new tag's list,
// which sets its place in tag look-ups.
void World::tag_changed(Object& o, const std::string& old_tag) {
    auto it = tagged_.find(old_tag);
    if (it != tagged_.end()) std::erase(it->second, &o);
    tagged_[o.tag_].push_back(&o);
}

// For "Player/Rig" the root must be named "Player" and the rest, "Rig", is looked up below it. If
// several roots share the name, the search moves on to the next when one lacks the descendant. A
// root matches whether or not it is active.
Object* World::find_by_path(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Object* o = r->find_descendant_by_path(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// A linear scan over all objects; unlike find_by_name it also returns inactive ones.
Object* World::find_by_scene_id(std::string_view id) const {
    for (const auto& o : objects_)
        if (o->scene_id_ == id && !o->destroy_pending_) return o.get();
    return nullptr;
}

Object* World::find_by_name(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && o->active_in_hierarchy_ && !o->destroy_pending_) return o.get();
    return nullptr;
}

// Derived types count as matches. Candidates are walked type by type in registry order, then in
// attachment order, so the result need not be the earliest attached overall. Disabled components
// are included.
Component* World::find_first_of_type(const TypeInfo& type) const {
    for (const TypeInfo* t : TypeRegistry::instance().all()) {
        if (t->index >= by_type_.size() || !t->is_a(type)) continue;
        for (Component* c : by_type_[t->index])
            if (!c->destroy_pending_ && c->object_->active_in_hierarchy_) return c;
    }
    return nullptr;
}

// Appends to `out` without clearing it, so a caller that reuses a vector must empty it first.
void World::find_all_of_type(const TypeInfo& type, std::vector<Component*>& out, bool include_inactive) const {
    for (const TypeInfo* t : TypeRegistry::instance().all()) {
        if (t->index >= by_type_.size() || !t->is_a(type)) continue;
        for (Component* c : by_type_[t->index])
            if (!c->destroy_pending_ && (include_inactive || c->object_->active_in_hierarchy_)) out.push_back(c);
    }
}

// ---------------------------------------------------------------- messages

int World::send_message(Object& target, std::string_view method, const Value& arg) {
    int calls = 0;
    // Index loop: a receiver may add components to its own object.
    for (std::size_t i = 0; i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if (c->destroy_pending_) continue;
        if (const MethodInfo* m = c->type().find_method(method)) {
            m->call(*c, arg);
            ++calls;
        }
    }
    return calls;
}

int World::send_message_upwards(Object& target, std::string_view method) {
    int calls = 0;
    // The parent is read after the object's handlers have run, so a handler that reparents the
    // object changes the rest of the walk.
    for (Object* o = &target; o; o = o->parent_) calls += send_message(*o, method);
    return calls;
}

// ---------------------------------------------------------------- frame loop

float World::random_range(float lo, float hi) {
    // Swapped because the standard distribution requires its lower bound not to exceed the upper.
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_real_distribution<float>(lo, hi)(random_);
}

// The standard distribution includes both ends, hence hi - 1: (0, 3) gives 0, 1 or 2. An empty or
// reversed range such as (5, 5) returns lo and does not advance the generator.
int World::random_range_int(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(random_);
}

// Starts what is ready and compacts the rest in place. With A, B, C queued and B disabled, A and C
// start, B moves to slot 0 and the queue shrinks to 1. kept never passes i, so no unvisited entry
// is overwritten.
void World::run_pending_starts() {
    if (start_queue_.empty()) return;
    std::size_t kept = 0;
    // start() may add components (and so entries); the index walk sees them.
    for (std::size_t i = 0; i < start_queue_.size(); ++i) {
        Component* c = start_queue_[i];
        if (c->destroy_pending_ || c->started_) {
            c->in_start_queue_ = false;
            continue;
        }
        if (c->is_active_and_enabled()) {
            c->started_ = true;
            c->in_start_queue_ = false;
            c->start();
        } else {
            start_queue_[kept++] = c;  // disabled: waits for its first enabled frame
        }
    }
    start_queue_.resize(kept);
}

void World::run_phase(std::vector<Component*>& list, void (Component::*fn)()) {
    // The length is fixed up front, so components attached during the phase wait for the next one.
    // Indexing survives the reallocation they may cause.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && c->enabled_ && !c->destroy_pending_ && c->object_->active_in_hierarchy_) (c->*fn)();
    }
}

void World::physics_steps() {
    if (time_.time_scale <= 0) return;
    physics_accumulator_ += time_.delta_time;
    // A zero or negative step would never drain the accumulator, so the loop would not end.
    const float step = time_.fixed_delta_time > 0 ? time_.fixed_delta_time : 0.02f;
    const float frame_delta = time_.delta_time;
    while (physics_accumulator_ >= step) {
        physics_accumulator_ -= step;
        time_.in_physics_step = true;
        // During a step, delta_time holds the step length for code that reads it; the frame's
        // value is restored after each step.
        time_.delta_time = step;
        time_.fixed_time += step;
        ++time_.physics_step_count;
        run_pending_starts();
        run_phase(fixed_list_, &Component::fixed_update);
        scheduler_.resume_due(WaitKind::PhysicsStep);
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->physics_step(*this, step);
        time_.in_physics_step = false;
        time_.delta_time = frame_delta;
    }
}

void World::step_frame(float real_dt) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->begin_frame(*this);

    // Negative input becomes 0 and long frames are cut, which also bounds the physics catch-up.
    // With a limit of 0.1 and a time scale of 0.5, a real 1.0 s gives 0.1 unscaled and 0.05
    // scaled.
    float dt = std::clamp(real_dt, 0.0f, time_.max_delta_time);
    time_.unscaled_delta_time = dt;
    time_.delta_time = dt * time_.time_scale;
    time_.time += time_.delta_time;
    time_.unscaled_time += dt;
    ++time_.frame_count;

    // Pending starts run before each behaviour phase, so a component created in one phase can take
    // part in the next one of the same frame.
    run_pending_starts();
    physics_steps();

    run_pending_starts();
    run_phase(update_list_, &Component::update);

    scheduler_.resume_due(WaitKind::NextFrame);
    scheduler_.run_due_calls();

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->animate(*this, time_.delta_time);

    run_pending_starts();
    run_phase(late_list_, &Component::late_update);

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->render(*this);

    scheduler_.resume_due(WaitKind::EndOfFrame);
    // Destruction comes after rendering and the end-of-frame sequences, so pointers to objects
    // destroyed during the frame stay usable until here. Systems' end_frame runs after the
    // removal.
    destroy_queued();
    compact_lists();
    scheduler_.compact();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->end_frame(*this);
}

// The flag must be reset along with the list, or note_moved would ignore the object from then on.
// Objects freed in the meantime resolve to null and are skipped.
void World::clear_moved_objects() {
    for (ObjectRef& r : moved_)
        if (Object* o = r.get()) o->moved_ = false;
    moved_.clear();
}

// The flag keeps the list free of duplicates however often an object moves between two clears.
void World::note_moved(Object& o) {
    if (o.moved_) return;
    o.moved_ = true;
    moved_.emplace_back(&o);
}

// ---------------------------------------------------------------- sequences

SequenceHandle World::start_sequence(Component& owner, Sequence s) {
    // The scheduler runs on this world's clock, so the owner must belong to this world.
    AFUS_ASSERT(&owner.world() == this);
    if (!owner.object_->active_in_hierarchy_ || owner.destroy_pending_) {
        log_warning("timed sequence not started: \"" + owner.object_->name_ + "\" is inactive");
        return {};  // `s` frees the coroutine frame
    }
    return scheduler_.start(owner, std::move(s));
}

// Sequences are tracked by the handle of the owning component, so each component is stopped
// separately.
void World::stop_sequences_of_object(Object& o) {
    for (auto& c : o.components_) scheduler_.stop_all_of(c->handle_);
}

}  // namespace afus
