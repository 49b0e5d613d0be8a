/*
 * Runs six small scene components that share no state with one another. One adds downward
 * acceleration to a body and logs its motion and contacts, and another frees a body when the
 * player enters its trigger. The others poll: a bool decides whether an object is shown, a depth
 * is written back after animation, an angle selects a gravity limit, and a relative position
 * becomes four flags. An empty reference makes the step that needs it do nothing or log a warning.
 */
#include "objects/push/props.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "objects/push/push_common.h"
#include "platform/core/log.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RigidbodyScript)
AFUS_DEFINE_COMPONENT(ActivateRigidbodyOnTrigger)
AFUS_DEFINE_COMPONENT(windddd)
AFUS_DEFINE_COMPONENT(facrounee)
AFUS_DEFINE_COMPONENT(RotationWatcher)
AFUS_DEFINE_COMPONENT(ObjectSideChecker)

namespace {

// "(x, y, z)" with two decimals, as vectors read in the log.
std::string vector_text(Vec3 v) {
    // snprintf stops at 96 characters, terminator included, so extreme values are cut short
    // instead of overrunning the buffer. For example (1.5, -2, 0.25) reads "(1.50, -2.00, 0.25)".
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- RigidbodyScript
void RigidbodyScript::describe(Describe<RigidbodyScript>& d) { AFUS_FIELD(d, rb); }

void RigidbodyScript::start() {
    // A body already set is kept; the object's own is looked up only when the reference is empty.
    if (!rb) rb = object().get_component<RigidBody>();
}

void RigidbodyScript::fixed_update() {
    if (RigidBody* body = rb.get()) body->add_force(Vec3::up() * -kExtraFall, ForceMode::Acceleration);
}

void RigidbodyScript::update() {
    const RigidBody* body = rb.get();
    if (!body) return;
    log_message("Velocity: " + vector_text(body->velocity()));
    log_message("Angular Velocity: " + vector_text(body->angular_velocity()));
}

void RigidbodyScript::on_collision_enter(const Collision&) { log_message("Collision detected!"); }
void RigidbodyScript::on_collision_stay(const Collision&) { log_message("Still colliding..."); }
void RigidbodyScript::on_collision_exit(const Collision&) { log_message("Collision ended."); }

// ---------------------------------------------------------------- ActivateRigidbodyOnTrigger
void ActivateRigidbodyOnTrigger::describe(Describe<ActivateRigidbodyOnTrigger>& d) {
    AFUS_FIELD(d, targetRigidbody);
    AFUS_FIELD(d, audioSource);
}

void ActivateRigidbodyOnTrigger::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    if (RigidBody* body = targetRigidbody.get()) {
        body->set_is_kinematic(false);
        body->object().set_active(true);
    } else {
        log_warning("⚠️ لم يتم تعيين RigidBody في ActivateRigidbodyOnTrigger");
    }
    if (AudioSource* sound = audioSource.get()) sound->play();
    else log_warning("⚠️ لم يتم تعيين AudioSource في ActivateRigidbodyOnTrigger");
}

// ---------------------------------------------------------------- windddd
void windddd::describe(Describe<windddd>& d) {
    AFUS_FIELD(d, on);
    AFUS_FIELD(d, winddd);
    d.method("SetOn", &windddd::SetOn);
}

void windddd::fixed_update() {
    Object* wind = winddd.get();
    // Compared first so that set_active is called only on a change, not on each physics step.
    if (wind && wind->active_self() != on) wind->set_active(on);
}

// ---------------------------------------------------------------- facrounee
void facrounee::describe(Describe<facrounee>&) {}

void facrounee::late_update() { push::set_world_z(object(), kDepth); }

// ---------------------------------------------------------------- RotationWatcher
void RotationWatcher::describe(Describe<RotationWatcher>& d) {
    AFUS_FIELD(d, targetObject);
    AFUS_FIELD(d, tolerance);
    AFUS_FIELD(d, oo);
}

void RotationWatcher::update() {
    const Object* watched = targetObject.get();
    AirGravityXOnly* gravity = oo.get();
    if (!watched || !gravity) return;
    const float z = watched->transform().euler_angles().z;  // [0, 360)
    // With the default tolerance of 2, z = 290 is 0.793 away and gives -180, while z = 300 matches
    // neither angle and gives 0. The angles lie 25.382 degrees apart, so if a tolerance above half
    // of that makes the bands overlap, the first test wins.
    if (std::fabs(z - 289.207f) < tolerance) gravity->maxAirGravityX = -180;
    else if (std::fabs(z - 314.589f) < tolerance) gravity->maxAirGravityX = -30;
    else gravity->maxAirGravityX = 0;
}

// ---------------------------------------------------------------- ObjectSideChecker
void ObjectSideChecker::describe(Describe<ObjectSideChecker>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, isPlayerOnRight);
    AFUS_FIELD(d, isPlayerOnLeft);
    AFUS_FIELD(d, isPlayerAbove);
    AFUS_FIELD(d, isPlayerBelow);
}

void ObjectSideChecker::update() {
    const Object* hero = player.get();
    if (!hero) return;
    // One call yields all four flags, so they describe the same moment; with no player set, the
    // last values stay.
    const push::SideFlags s = push::side_of(transform(), hero->transform());
    isPlayerOnRight = s.right;
    isPlayerOnLeft = s.left;
    isPlayerAbove = s.above;
    isPlayerBelow = s.below;
}

}  // namespace afus
