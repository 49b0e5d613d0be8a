/*
 * Moves or turns a hand bone towards a target object while a key is held. On start each helper
 * resolves its key name into key_, and each late frame it asks held about that key before touching
 * the bone, so start has to run first. BipedIKManual only turns the bone, a part of the way per
 * frame, while IKToggleByKey places it at once.
 */
#include "player/avatar/hand_ik.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

Vec3 axis_vector(Axis axis) {
    switch (axis) {
        case Axis::X: return {1, 0, 0};
        case Axis::Y: return {0, 1, 0};
        case Axis::Z: return {0, 0, 1};
        case Axis::NegativeX: return {-1, 0, 0};
        case Axis::NegativeY: return {0, -1, 0};
        case Axis::NegativeZ: return {0, 0, -1};
    }
    // Reached only by a number outside the enum; it falls back to Z, the default forwardAxis.
    return {0, 0, 1};
}

namespace {

// An unknown key name is scene data gone wrong: say so once, and the helper
// stays idle rather than guessing a key.
std::optional<Key> resolve_key(const Component& c, const std::string& name) {
    std::optional<Key> key = key_from_name(name);
    if (!key)
        log_warning(std::string(c.type().name) + " on \"" + c.object().name() + "\": unknown key \"" + name +
                    "\"; the helper stays idle");
    return key;
}

// An unresolved key counts as not held, which is what keeps a helper with a bad key name idle.
bool held(const Component& c, const std::optional<Key>& key) {
    return key && c.world().system<InputSystem>().key_held(*key);
}

}  // namespace

// ---------------------------------------------------------------- BipedIKManual
AFUS_DEFINE_COMPONENT(BipedIKManual)

void BipedIKManual::describe(Describe<BipedIKManual>& d) {
    AFUS_FIELD(d, handBone);
    AFUS_FIELD(d, target);
    AFUS_FIELD(d, key);
    // These names follow the order of the Axis values 0 to 5, so change both together.
    d.enumeration("forwardAxis", &BipedIKManual::forwardAxis,
                  {"X", "Y", "Z", "NegativeX", "NegativeY", "NegativeZ"});
    AFUS_FIELD(d, followRotation);
    AFUS_FIELD(d, rotationSpeed);
}

// The name is read only here; changing key later has no effect until start runs again.
void BipedIKManual::start() { key_ = resolve_key(*this, key); }

void BipedIKManual::late_update() {
    if (!held(*this, key_)) return;
    Object* bone = handBone.get();
    const Object* goal_object = target.get();
    if (!bone || !goal_object || !followRotation) return;
    Transform& t = bone->transform();
    const Vec3 to_target = goal_object->transform().position() - t.position();
    if (to_target.length_squared() < 1e-12f) return;  // on the target: no direction to aim along
    const Vec3 along = t.rotation() * axis_vector(forwardAxis);
    // The turn from along to the target direction goes on the left, as it acts on the axis already
    // rotated by the bone.
    const Quat goal = Quat::from_to_rotation(along, to_target.normalized()) * t.rotation();
    // At the default speed of 10 a 0.02 s frame blends 0.2 of the way. From 0.1 s on the clamp
    // holds the factor at 1, so a slow frame lands on the goal and does not overshoot.
    const float blend = std::clamp(world().time().delta_time * rotationSpeed, 0.0f, 1.0f);
    t.set_rotation(nlerp(t.rotation(), goal, blend));
}

// ---------------------------------------------------------------- IKToggleByKey
AFUS_DEFINE_COMPONENT(IKToggleByKey)

void IKToggleByKey::describe(Describe<IKToggleByKey>& d) {
    AFUS_FIELD(d, handBone);
    AFUS_FIELD(d, target);
    AFUS_FIELD(d, key);
    AFUS_FIELD(d, followRotation);
}

void IKToggleByKey::start() { key_ = resolve_key(*this, key); }

void IKToggleByKey::late_update() {
    if (!held(*this, key_)) return;
    Object* bone = handBone.get();
    const Object* goal_object = target.get();
    if (!bone || !goal_object) return;
    const Transform& goal = goal_object->transform();
    bone->transform().set_position(goal.position());
    if (followRotation) bone->transform().set_rotation(goal.rotation());
}

}  // namespace afus
