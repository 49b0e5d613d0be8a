// Objects and their transforms.
//
// The world owns every object; an object owns its components and knows its
// parent and children. Hold objects through ObjectRef (handle.h) anywhere
// beyond a single call.
//
// Index: Transform, Object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace afus {

class World;
class Component;
class Object;

// ---------------------------------------------------------------- Transform
// Local pose relative to the parent; world values are derived (and cached).
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    Vec3 local_euler_angles() const { return local_rotation_.euler(); }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat r);
    void set_local_scale(Vec3 s);
    void set_local_euler_angles(Vec3 degrees) { set_local_rotation(Quat::from_euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler_angles() const { return rotation().euler(); }  // each in [0, 360)
    Vec3 lossy_scale() const;
    void set_position(Vec3 world_position);
    void set_rotation(Quat world_rotation);
    void set_euler_angles(Vec3 degrees) { set_rotation(Quat::from_euler(degrees)); }
    void set_position_and_rotation(Vec3 world_position, Quat world_rotation);

    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }

    Vec3 transform_point(Vec3 local_point) const { return local_to_world().transform_point(local_point); }
    Vec3 inverse_transform_point(Vec3 world_point) const;
    // Directions ignore scale; vectors include it.
    Vec3 transform_direction(Vec3 local_direction) const { return rotation() * local_direction; }
    Vec3 inverse_transform_direction(Vec3 world_direction) const { return rotation().inverse() * world_direction; }
    Vec3 transform_vector(Vec3 local_vector) const { return local_to_world().transform_direction(local_vector); }
    Vec3 inverse_transform_vector(Vec3 world_vector) const;

    void translate(Vec3 world_delta) { set_position(position() + world_delta); }
    // Rotate by Euler degrees about the local axes (or world axes).
    void rotate_local(Vec3 degrees) { set_local_rotation(local_rotation_ * Quat::from_euler(degrees)); }
    void rotate_world(Vec3 degrees) { set_rotation(Quat::from_euler(degrees) * rotation()); }
    void look_at(Vec3 world_target, Vec3 world_up = Vec3::up());

    const Mat4& local_to_world() const;
    Mat4 world_to_local() const { return local_to_world().affine_inverse(); }

    Object& object() const { return owner_; }
    Transform* parent() const;

private:
    friend class Object;
    void changed();
    void refresh() const;

    Object& owner_;
    Vec3 local_position_;
    Quat local_rotation_;
    Vec3 local_scale_ = Vec3::one();
    mutable Mat4 world_matrix_;
    mutable Quat world_rotation_;
    mutable bool world_dirty_ = true;
};

// ---------------------------------------------------------------- Object
class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    // Hierarchy path from the root, names joined by "/".
    std::string path() const;

    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }

    int layer() const { return layer_; }
    void set_layer(int layer);  // 0..31; out-of-range values are logged and clamped

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    Handle handle() const { return handle_; }
    ObjectRef ref() { return ObjectRef(this); }
    bool is_destroyed() const { return destroy_pending_; }

    // Scene-file id ("player"); empty for objects made in code or copied.
    const std::string& scene_id() const { return scene_id_; }
    void set_scene_id(std::string id) { scene_id_ = std::move(id); }
    // Templates stay inactive and are only copied.
    bool is_template() const { return is_template_; }
    void set_template(bool t);

    // ---- hierarchy
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    Object* find_child(std::string_view name) const;
    // Find by a relative path "A/B/C" below this object.
    Object* find_descendant_by_path(std::string_view path) const;
    bool is_descendant_of(const Object& other) const;
    // Null parent detaches to the scene root. Keeping the world pose adjusts
    // the local pose so that the object does not move.
    void set_parent(Object* parent, bool keep_world_pose = true);
    Object& root();
    // Position among its siblings (drawing order for the interface); out-of-range
    // indices are clamped; -1 moves it last.
    int sibling_index() const;
    void set_sibling_index(int index);

    // ---- components
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component* add_component(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Component* get_component(const TypeInfo& type) const;
    template <class T>
    T* get_component() const {
        return static_cast<T*>(get_component(T::static_type()));
    }
    template <class T>
    void get_components(std::vector<T*>& out) const;
    // This object first, then its descendants depth-first; inactive ones are
    // skipped unless asked for.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const;
    // This object first, then each ancestor.
    template <class T>
    T* get_component_in_parent() const;

private:
    friend class World;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void update_active_in_hierarchy(bool parent_active);
    Component* find_in_children(const TypeInfo& type, bool include_inactive) const;
    void collect_in_children(const TypeInfo& type, bool include_inactive, std::vector<Component*>& out) const;

    World& world_;
    Handle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string scene_id_;
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool is_template_ = false;
    bool destroy_pending_ = false;
    bool removed_ = false;  // taken out of the world; freed once the frame's destruction is done
    bool moved_ = false;  // moved since the physics world last synchronised
    std::size_t index_in_world_ = 0;
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace afus

#include "platform/core/component.h"

namespace afus {

template <class T>
void Object::get_components(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (c->type().is_a(T::static_type()) && !c->is_destroyed()) out.push_back(static_cast<T*>(c.get()));
}

template <class T>
T* Object::get_component_in_children(bool include_inactive) const {
    return static_cast<T*>(find_in_children(T::static_type(), include_inactive));
}

template <class T>
void Object::get_components_in_children(std::vector<T*>& out, bool include_inactive) const {
    std::vector<Component*> found;
    collect_in_children(T::static_type(), include_inactive, found);
    for (Component* c : found) out.push_back(static_cast<T*>(c));
}

template <class T>
T* Object::get_component_in_parent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (Component* c = o->get_component(T::static_type())) return static_cast<T*>(c);
    return nullptr;
}

}  // namespace afus
