/*
 * Carries the player in two ways: by adding movement to it frame by frame, or by making it a child
 * of the carrier so that the hierarchy moves it. Trigger callbacks decide when a ride begins and
 * ends; the classes that add movement do so in update(), from what the callbacks recorded.
 * Parenting goes through attach_rider() and detach_rider(), which look at the current parent
 * before changing it.
 */
#include "objects/platforms/riders.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PlatformFollower)
AFUS_DEFINE_COMPONENT(PlayerPlatformAttach)
AFUS_DEFINE_COMPONENT(gfgfg)
AFUS_DEFINE_COMPONENT(linkposition)
AFUS_DEFINE_COMPONENT(sssss)
AFUS_DEFINE_COMPONENT(linckkkkkk)

namespace {

bool is_player(const Collider& c) { return c.object().compare_tag(contract::tag::Player); }
bool is_moving_platform(const Collider& c) { return c.object().compare_tag(contract::tag::MovingPlatform); }

// gfgfg needs this for infinities: an infinite delta would pass its test for a length above zero,
// while a NaN would fail it anyway.
bool is_finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void attach_rider(Object& rider, Object& carrier) {
    // Stay callbacks call this repeatedly, so an existing attachment returns at once. The other
    // two tests prevent a loop in the hierarchy, which would arise if the rider were put under
    // itself or under one of its own descendants.
    if (rider.parent() == &carrier || &carrier == &rider || carrier.is_descendant_of(rider)) return;
    rider.set_parent(&carrier, true);
}

void detach_rider(Object& rider, const Object* carrier) {
    // The null test comes first because a root rider's parent is null too, and would compare equal
    // to an unset carrier.
    if (carrier && rider.parent() == carrier) rider.set_parent(nullptr, true);
}

// ---------------------------------------------------------------- PlatformFollower
void PlatformFollower::describe(Describe<PlatformFollower>& d) {
    AFUS_FIELD(d, lastPosition);
    AFUS_FIELD(d, playerOnPlatform);
    AFUS_FIELD(d, player);
}

// Gives the first update() a starting point; otherwise its displacement would be measured from
// whatever the field held before.
void PlatformFollower::start() { lastPosition = transform().position(); }

void PlatformFollower::update() {
    const Vec3 here = transform().position();
    // A platform that went from x = 2.0 to x = 2.1 since the last frame shifts the rider by 0.1,
    // on top of the rider's own movement.
    if (Object* rider = player.get(); rider && playerOnPlatform) rider->transform().translate(here - lastPosition);
    // Updated even with nobody aboard, so a player stepping on later gets one frame's displacement
    // and not all the travel since the last ride.
    lastPosition = here;
}

void PlatformFollower::on_trigger_enter(Collider& other) {
    if (!is_player(other)) return;
    player = &other.object();
    playerOnPlatform = true;
}

void PlatformFollower::on_trigger_exit(Collider& other) {
    // The leaving object must be the recorded one, so another object with the player tag can leave
    // without ending this ride.
    if (!is_player(other) || player != &other.object()) return;
    playerOnPlatform = false;
    player.reset();
}

// ---------------------------------------------------------------- PlayerPlatformAttach
void PlayerPlatformAttach::describe(Describe<PlayerPlatformAttach>& d) {
    AFUS_FIELD(d, Rochi);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
}

// The tagged collider merely triggers the work; the object that gets attached is the one in
// `player`, whichever collider came in.
void PlayerPlatformAttach::on_trigger_stay(Collider& other) {
    Object* rider = player.get();
    Object* carrier = Rochi.get();
    Animator* animator = PL.get();
    if (!is_player(other) || !rider || !carrier || !animator) return;
    using namespace contract::state;
    // The states gate attaching, not staying attached: when the animation moves on, this class
    // leaves the rider parented until on_trigger_exit().
    if (animator->is_in_state(AyiSor) || animator->is_in_state(runn) || animator->is_in_state(AyiSor4) ||
        animator->is_in_state(sotiIri) || animator->is_in_state(dhagar))
        attach_rider(*rider, *carrier);
}

void PlayerPlatformAttach::on_trigger_exit(Collider& other) {
    if (Object* rider = player.get(); rider && is_player(other)) detach_rider(*rider, Rochi.get());
}

// ---------------------------------------------------------------- gfgfg
void gfgfg::describe(Describe<gfgfg>& d) {
    AFUS_FIELD(d, controller);
    AFUS_FIELD(d, currentPlatform);
    AFUS_FIELD(d, pLAYERR);
}

// Replaces any value the field had. With no capsule on the object it becomes null, and update()
// then does nothing.
void gfgfg::start() { controller = object().get_component<CharacterCapsule>(); }

void gfgfg::update() {
    CharacterCapsule* capsule = controller.get();
    MovingPlatform* platform = currentPlatform.get();
    if (!capsule || !platform) return;
    // Velocity times frame time gives this frame's step: 3 units per second over 0.02 s is 0.06
    // units.
    const Vec3 delta = platform->get_velocity() * world().time().delta_time;
    // A velocity written from outside may still be bad; the capsule must never take it.
    if (is_finite(delta) && delta.length_squared() > 0) capsule->move(delta);
}

void gfgfg::on_trigger_stay(Collider& other) {
    Animator* animator = pLAYERR.get();
    // The state is checked when a platform is recorded, not while riding: currentPlatform outlasts
    // a change of state and is cleared on leaving the volume.
    if (!is_moving_platform(other) || !animator || !animator->is_in_state(contract::state::BlendTree)) return;
    currentPlatform = other.object().get_component_in_parent<MovingPlatform>();
}

void gfgfg::on_trigger_exit(Collider& other) {
    if (is_moving_platform(other)) currentPlatform.reset();
}

// ---------------------------------------------------------------- linkposition
void linkposition::describe(Describe<linkposition>& d) { AFUS_FIELD(d, player); }

void linkposition::on_trigger_stay(Collider& other) {
    // Asks for no animation state, unlike PlayerPlatformAttach, so being inside is enough.
    if (Object* rider = player.get(); rider && is_player(other)) attach_rider(*rider, object());
}

void linkposition::on_trigger_exit(Collider& other) {
    if (Object* rider = player.get(); rider && is_player(other)) detach_rider(*rider, &object());
}

// ---------------------------------------------------------------- sssss
void sssss::describe(Describe<sssss>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, box);
    AFUS_FIELD(d, uu);
}

void sssss::update() {
    Object* rider = player.get();
    Object* carrier = box.get();
    // Repeating this each frame takes the rider back if something else reparents it while uu is
    // set.
    if (uu && rider && carrier) attach_rider(*rider, *carrier);
}

void sssss::on_trigger_stay(Collider& other) {
    if (is_player(other)) uu = true;
}

void sssss::on_trigger_exit(Collider& other) {
    if (!is_player(other)) return;
    // Cleared along with the detaching, or the next update() would attach the rider again.
    uu = false;
    if (Object* rider = player.get()) detach_rider(*rider, box.get());
}

// ---------------------------------------------------------------- linckkkkkk
void linckkkkkk::describe(Describe<linckkkkkk>& d) { AFUS_FIELD(d, currentPlatform); }

void linckkkkkk::on_trigger_stay(Collider& other) {
    // The tagged collider may sit on a child of the platform, hence the search through its
    // parents. Finding none stores null.
    if (is_moving_platform(other)) currentPlatform = other.object().get_component_in_parent<MovingPlatform>();
}

void linckkkkkk::on_trigger_exit(Collider& other) {
    if (is_moving_platform(other)) currentPlatform.reset();
}

}  // namespace afus
