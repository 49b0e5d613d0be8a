/*
 * Keeps a tree of objects (poses, tags, layers, activity, components) in step with the world that
 * owns them. Pose setters store local values and mark the subtree dirty; world values are rebuilt
 * on the next read, parent first. Activity works the other way: it is pushed down the tree at
 * once, and each flip is reported to the world. Reparenting uses both: it reads the old world
 * pose, relinks the lists, marks the subtree, restores the pose if asked, then updates activity.
 */
#include "platform/core/object.h"

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace afus {

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
    Object* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// A node read since its last move is clean but may still carry the moved flag, so one flag alone
// is not enough to stop the walk.
void Transform::changed() {
    // Invariant: a dirty (or moved) node has only dirty (moved) descendants,
    // so the walk can stop at a node that is already both.
    if (world_dirty_ && owner_.moved_) return;
    world_dirty_ = true;
    owner_.world().note_moved(owner_);
    for (Object* c : owner_.children()) c->transform().changed();
}

// Reading a child refreshes its ancestors first, so a clean node has no dirty ancestor; changed()
// relies on this to stop early. World rotation is accumulated from quaternions, not extracted from
// the matrix, which keeps scale out of it.
void Transform::refresh() const {
    if (!world_dirty_) return;
    if (const Transform* p = parent()) {
        world_matrix_ = p->local_to_world() * Mat4::trs(local_position_, local_rotation_, local_scale_);
        world_rotation_ = (p->rotation() * local_rotation_).normalized();
    } else {
        world_matrix_ = Mat4::trs(local_position_, local_rotation_, local_scale_);
        world_rotation_ = local_rotation_;
    }
    world_dirty_ = false;
}

const Mat4& Transform::local_to_world() const {
    refresh();
    return world_matrix_;
}

void Transform::set_local_position(Vec3 p) {
    local_position_ = p;
    changed();
}

void Transform::set_local_rotation(Quat r) {
    local_rotation_ = r.normalized();
    changed();
}

void Transform::set_local_scale(Vec3 s) {
    local_scale_ = s;
    changed();
}

// The matrix is indexed column first: m.m[3] holds the translation, m.m[0] to m.m[2] the rotated
// and scaled axes that lossy_scale() measures.
Vec3 Transform::position() const {
    const Mat4& m = local_to_world();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

Quat Transform::rotation() const {
    refresh();
    return world_rotation_;
}

// Axis lengths carry no sign: a root with local scale (-2, 1, 1) reads back as (2, 1, 1).
Vec3 Transform::lossy_scale() const {
    const Mat4& m = local_to_world();
    return {Vec3{m.m[0][0], m.m[0][1], m.m[0][2]}.length(), Vec3{m.m[1][0], m.m[1][1], m.m[1][2]}.length(),
            Vec3{m.m[2][0], m.m[2][1], m.m[2][2]}.length()};
}

// With an unrotated, unscaled parent at (10, 0, 0), a target of (12, 0, 0) is stored as local (2,
// 0, 0).
void Transform::set_position(Vec3 p) {
    if (const Transform* parent_t = parent())
        local_position_ = parent_t->world_to_local().transform_point(p);
    else
        local_position_ = p;
    changed();
}

// World rotation is parent * local, so the local part is the parent's inverse times r; the order
// matters because quaternion products do not commute.
void Transform::set_rotation(Quat r) {
    if (const Transform* parent_t = parent())
        local_rotation_ = (parent_t->rotation().inverse() * r).normalized();
    else
        local_rotation_ = r.normalized();
    changed();
}

void Transform::set_position_and_rotation(Vec3 p, Quat r) {
    set_position(p);
    set_rotation(r);
}

Vec3 Transform::inverse_transform_point(Vec3 world_point) const {
    return world_to_local().transform_point(world_point);
}

Vec3 Transform::inverse_transform_vector(Vec3 world_vector) const {
    return world_to_local().transform_direction(world_vector);
}

void Transform::look_at(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // The limit applies to the squared length: a target within about 0.000001 units gives no
    // usable direction, and the rotation stays as it was.
    if (d.length_squared() < 1e-12f) return;
    set_rotation(Quat::look_rotation(d, up));
}

// ---------------------------------------------------------------- Object

Object::Object(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {
    handle_ = HandleTable::allocate_object(this);
}

Object::~Object() { HandleTable::release(handle_); }

std::string Object::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

void Object::set_tag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is moved out before the new one is stored, because the world is told of both.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_.tag_changed(*this, old);
}

void Object::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        log_warning("object \"" + name_ + "\": layer " + std::to_string(layer) + " is outside 0..31; clamped");
        layer = std::clamp(layer, 0, 31);
    }
    // The comparison uses the clamped value, so asking for 40 on an object in layer 31 warns but
    // counts as no change.
    if (layer == layer_) return;
    layer_ = layer;
    // The physics world filters collisions by layer: let it see the change at its next sync.
    world_.note_moved(*this);
}

void Object::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    update_active_in_hierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

// An object is active only if its parent is, its own flag is set and it is no template. Own flags
// below are left alone, so a subtree gets its former state back when the parent is reactivated.
void Object::update_active_in_hierarchy(bool parent_active) {
    bool now = parent_active && active_self_ && !is_template_;
    if (now != active_in_hierarchy_) {
        // Stored before the world is told, so code reached from that call already sees the new
        // state.
        active_in_hierarchy_ = now;
        world_.on_activation_changed(*this, now);
    }
    for (Object* c : children_) c->update_active_in_hierarchy(active_in_hierarchy_);
}

void Object::set_template(bool t) {
    if (is_template_ == t) return;
    is_template_ = t;
    update_active_in_hierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

Object* Object::find_child(std::string_view name) const {
    for (Object* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// For "A/B" the first pass looks up "A" and leaves "B"; the second finds no slash and empties the
// path. An empty path returns this object. Only the first child of a given name is followed, with
// no backtracking to a later namesake.
Object* Object::find_descendant_by_path(std::string_view path) const {
    const Object* o = this;
    while (!path.empty() && o) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        o = o->find_child(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(o);
}

// Strict: an object is not its own descendant, which is why set_parent() tests for itself
// separately.
bool Object::is_descendant_of(const Object& other) const {
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

int Object::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    return -1;
}

// The object is removed first, so the index counts places among the remaining siblings: moving A
// to 1 in [A, B, C] gives [B, A, C].
void Object::set_sibling_index(int index) {
    auto& list = parent_ ? parent_->children_ : world_.roots_;
    std::erase(list, this);
    std::size_t at = index < 0 ? list.size() : std::min(static_cast<std::size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Object::set_parent(Object* parent, bool keep_world_pose) {
    if (parent == parent_) return;
    // A cycle would make upward walks such as root() and path() run without end.
    AFUS_FAIL_SOFT(!parent || (parent != this && !parent->is_descendant_of(*this)),
                   "object \"" + name_ + "\" cannot be parented under itself or its own child");
    AFUS_ASSERT(!parent || &parent->world_ == &world_);  // objects never move between worlds
    // The world pose must be read while the old parent is still linked, since it is derived
    // through that parent.
    Vec3 world_pos = transform_.position();
    Quat world_rot = transform_.rotation();
    Vec3 world_scale = transform_.lossy_scale();
    if (parent_) std::erase(parent_->children_, this);
    else std::erase(world_.roots_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    else world_.roots_.push_back(this);
    transform_.world_dirty_ = false;  // force the walk below to reach every descendant
    transform_.changed();
    if (keep_world_pose) {
        if (parent_) {
            // World scale 6 under a parent scale of 2 becomes local 3; a zero parent axis gives 0
            // instead of a division by zero. The field is written directly because set_rotation()
            // below calls changed().
            Vec3 ps = parent_->transform().lossy_scale();
            transform_.local_scale_ = {ps.x != 0 ? world_scale.x / ps.x : 0, ps.y != 0 ? world_scale.y / ps.y : 0,
                                       ps.z != 0 ? world_scale.z / ps.z : 0};
        } else {
            transform_.local_scale_ = world_scale;
        }
        transform_.set_rotation(world_rot);
        transform_.set_position(world_pos);
    }
    // Done last, so that the world hears of an activation when links and pose are final.
    update_active_in_hierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

Component* Object::add_component(const TypeInfo& type) {
    AFUS_FAIL_SOFT(type.create, "cannot add abstract component " + type.name + " to \"" + name_ + "\"", nullptr);
    std::unique_ptr<Component> c = type.create();
    // The raw pointer is taken before ownership moves; it stays valid when components_ grows,
    // because only the unique_ptrs are relocated.
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

// Owner, handle and list entry are all in place before the world is notified, so the component can
// be looked up from that call.
void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    c->handle_ = HandleTable::allocate_component(c.get(), c->type());
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_.on_component_attached(ref);
}

// Returns the first match in order of attachment; derived types match too, and components awaiting
// destruction are passed over.
Component* Object::get_component(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->destroy_pending_ && c->type().is_a(type)) return c.get();
    return nullptr;
}

Component* Object::find_in_children(const TypeInfo& type, bool include_inactive) const {
    // Skipping the whole subtree loses nothing: no child is active in the hierarchy under an
    // inactive parent.
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (Component* c = get_component(type)) return c;
    for (Object* child : children_)
        if (Component* c = child->find_in_children(type, include_inactive)) return c;
    return nullptr;
}

// Appends to out without clearing it, so earlier contents stay in front.
void Object::collect_in_children(const TypeInfo& type, bool include_inactive, std::vector<Component*>& out) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (const auto& c : components_)
        if (!c->destroy_pending_ && c->type().is_a(type)) out.push_back(c.get());
    for (Object* child : children_) child->collect_in_children(type, include_inactive, out);
}

}  // namespace afus
