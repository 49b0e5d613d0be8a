/*
 * Makes boxes react to the player and to the ground, through separate components that share no
 * state and act on bodies, colliders and transforms. Some work from contacts or a direct call,
 * such as swapping a material or placing the player below a point. Others test their surroundings
 * repeatedly with rays, to slide a cube or to catch a box. Missing components or references
 * generally make a step do nothing.
 */
#include "objects/push/boxes.h"

#include <vector>

#include "objects/push/push_common.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_system.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(BoxJumpp)
AFUS_DEFINE_COMPONENT(BoxPhysics)
AFUS_DEFINE_COMPONENT(BoxGrabber)
AFUS_DEFINE_COMPONENT(CubeSliding)
AFUS_DEFINE_COMPONENT(jjj)

// The tag of surfaces that halt a sliding cube (flat ground).
inline constexpr std::string_view kFlatTag = "مسطحة";

// ---------------------------------------------------------------- BoxJumpp
void BoxJumpp::describe(Describe<BoxJumpp>& d) {
    AFUS_FIELD(d, play);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, gg);
    AFUS_FIELD(d, POIN1);
    AFUS_FIELD(d, POIN2);
    d.method("SoTiBox", &BoxJumpp::SoTiBox);
}

void BoxJumpp::SoTiBox() {
    const PlayerMovement* movement = gg.get();
    Animator* anim = player.get();
    if (!movement || !anim) return;
    // Started ahead of the move, which hang_below() makes after a short wait.
    anim->play(contract::state::AyiSor4);
    // rr picks both the point and the side: 0.5 to the left of POIN1, or 0.6 to the right of
    // POIN2. With POIN1 at (4, 6) the player goes to x = 3.5, y = 3 and keeps its own Z.
    if (movement->rr) start_sequence(hang_below(POIN1, -0.5f));
    else start_sequence(hang_below(POIN2, 0.6f));
}

// The point is read when the wait is over: the box may have moved meanwhile.
Sequence BoxJumpp::hang_below(ObjectRef point, float dx) {
    // `point` is taken by value so that the coroutine holds its own copy across this wait. Both
    // objects are looked up afterwards because either may be gone by then.
    co_await wait_seconds(0.01f);
    Object* hero = play.get();
    const Object* at = point.get();
    if (!hero || !at) co_return;
    const Vec3 p = at->transform().position();
    hero->transform().set_position({p.x + dx, p.y - 3, hero->transform().position().z});
}

// ---------------------------------------------------------------- BoxPhysics
void BoxPhysics::describe(Describe<BoxPhysics>& d) {
    AFUS_FIELD(d, mass);
    AFUS_FIELD(d, friction);
    AFUS_FIELD(d, bounciness);
    AFUS_FIELD(d, rb);
    AFUS_FIELD(d, bc);
}

void BoxPhysics::start() {
    rb = object().get_component<RigidBody>();
    bc = object().get_component<BoxCollider>();
    if (RigidBody* body = rb.get()) body->set_mass(mass);
    if (BoxCollider* box = bc.get()) {
        // Edits a copy of the current material, so properties not set here keep their values.
        PhysicsMaterial m = box->material();
        m.dynamic_friction = m.static_friction = friction;
        m.bounciness = bounciness;
        box->set_material(m);
    }
}

// On top of the body's own gravity: twice the fall.
void BoxPhysics::fixed_update() {
    // Acceleration mode ignores mass, so the extra pull is the same for light and heavy boxes.
    if (RigidBody* body = rb.get()) body->add_force(PhysicsSystem::of(world()).gravity(), ForceMode::Acceleration);
}

void BoxPhysics::late_update() {
    Vec3 p = transform().position();
    // Moves just the position back to the limit; Y, Z and the body's velocity are not changed
    // here.
    if (p.x > kMaxX) {
        p.x = kMaxX;
        transform().set_position(p);
    }
    if (p.x < kMinX) {
        p.x = kMinX;
        transform().set_position(p);
    }
    float tilt = transform().local_euler_angles().z;
    // An angle of 350 becomes -10, so a slight tilt the other way is not taken for a huge one.
    if (tilt > 180) tilt -= 360;  // signed, in (-180, 180]
    // Clamping also sets the local X and Y angles to zero.
    if (tilt > kMaxTilt) transform().set_local_euler_angles({0, 0, kMaxTilt});
    else if (tilt < -kMaxTilt) transform().set_local_euler_angles({0, 0, -kMaxTilt});
}

void BoxPhysics::on_collision_enter(const Collision&) { log_message("Collision detected!"); }
void BoxPhysics::on_collision_stay(const Collision&) { log_message("Collision staying!"); }
void BoxPhysics::on_collision_exit(const Collision&) { log_message("Collision exited!"); }

// ---------------------------------------------------------------- BoxGrabber
void BoxGrabber::describe(Describe<BoxGrabber>& d) {
    AFUS_FIELD(d, noFrictionMaterial);
    AFUS_FIELD(d, originalMaterial);
}

void BoxGrabber::on_collision_enter(const Collision& collision) {
    if (!collision.object || !collision.object->compare_tag(contract::tag::Player)) return;
    // Prefers the collider that was actually touched, as the object may have several.
    Collider* own = collision.own_collider ? collision.own_collider : object().get_component<Collider>();
    if (!own) return;
    // Counts overlapping player contacts and swaps on the first alone. A second swap would save
    // the frictionless material as the original, and the real one would be lost.
    if (touching_++ > 0) return;
    originalMaterial = own->material();
    own->set_material(noFrictionMaterial);
    // Remembered so that the exit restores this same collider, whichever one the last contact
    // reports.
    swapped_ = own;
}

void BoxGrabber::on_collision_exit(const Collision& collision) {
    if (!collision.object || !collision.object->compare_tag(contract::tag::Player)) return;
    // An exit without a counted entry is ignored, keeping the count from going below zero. With
    // two contacts, 2 to 1 changes nothing and 1 to 0 restores the material.
    if (touching_ == 0 || --touching_ > 0) return;
    if (Collider* own = swapped_.get()) own->set_material(originalMaterial);
    swapped_ = nullptr;
}

// ---------------------------------------------------------------- CubeSliding
void CubeSliding::describe(Describe<CubeSliding>& d) {
    AFUS_FIELD(d, forcePower);
    AFUS_FIELD(d, rayDistance);
    AFUS_FIELD(d, rb);
    AFUS_FIELD(d, anim);
}

void CubeSliding::start() {
    // A body assigned beforehand is kept; the object's own is the fallback.
    if (!rb) rb = object().get_component<RigidBody>();
    if (RigidBody* body = rb.get()) body->set_use_gravity(true);
}

void CubeSliding::fixed_update() {
    RigidBody* body = rb.get();
    if (!body) return;
    // Every hit along the ray, so that the cube's own colliders (the ray
    // starts inside them) never count as what it stands on.
    PhysicsSystem::of(world()).raycast_all(transform().position(), Vec3::down(), rayDistance, hits_);
    const Object* ground = nullptr;
    for (const PhysicsHit& hit : hits_) {
        // Skips hits on the cube's body, the cube itself and its children. The first hit left over
        // is the ground, so the order of hits_ decides between several surfaces.
        if (hit.rigidbody == body || hit.object == &object() || hit.object->is_descendant_of(object())) continue;
        ground = hit.object;
        break;
    }
    if (!ground) return;
    // On the Hajera tag the cube accelerates along world +X, unless the animator is in dhagar,
    // which halts it just as the flat tag does. Other ground leaves its motion alone. Without an
    // animator, `pushed` is false.
    const bool on_stone = ground->compare_tag(contract::tag::Hajera);
    const bool pushed = anim && push::in_state(anim, contract::state::dhagar);
    if ((on_stone && pushed) || ground->compare_tag(kFlatTag)) {
        // Repeated each physics step while the condition holds, so speed picked up in between is
        // dropped.
        body->set_velocity({});
        body->set_angular_velocity({});
    } else if (on_stone) {
        body->add_force(Vec3::right() * forcePower, ForceMode::Acceleration);
    }
}

// ---------------------------------------------------------------- jjj
void jjj::describe(Describe<jjj>& d) {
    AFUS_FIELD(d, grabDetect);
    AFUS_FIELD(d, BoxHolder);
    AFUS_FIELD(d, rayDisk);
}

void jjj::update() {
    const Object* from = grabDetect.get();
    Object* holder = BoxHolder.get();
    if (!from || !holder) return;
    // The sign of the X scale gives the facing: a mirrored object, with a negative scale, casts to
    // the left.
    const float along = transform().local_scale().x;
    if (along == 0) return;  // no direction to cast in
    const Vec3 origin = from->transform().position();
    auto hit = PhysicsSystem::of(world()).raycast_2d({origin.x, origin.y}, {along, 0}, rayDisk);
    if (!hit || !hit->object || !hit->object->compare_tag(contract::tag::Box)) return;
    Object& caught = *hit->object;
    caught.set_parent(holder, true);
    // Parenting kept the box where it was, so it still has to be brought to the holder.
    caught.transform().set_position(holder->transform().position());
    // A kinematic body is not moved by gravity or forces, so the box stays with the holder.
    if (RigidBody* body = caught.get_component<RigidBody>()) body->set_is_kinematic(true);
}

}  // namespace afus
