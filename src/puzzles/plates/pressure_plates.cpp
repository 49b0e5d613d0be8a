/*
 * Drives four separate kinds of plate. Trigger events or a call set flags, and update reads them
 * to move the platform, and in three of the kinds a slab, by a limited step per frame. The launch
 * plate differs: a sequence moves its platform, and its kick waits for fixed_update. Rest
 * positions are recorded in start and later moves are measured from them, so start has to run
 * before the first update.
 */
#include "puzzles/plates/pressure_plates.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PressurePlateSystem)
AFUS_DEFINE_COMPONENT(PressurePlate)
AFUS_DEFINE_COMPONENT(PlatformTriggerSystem)
AFUS_DEFINE_COMPONENT(PlatformTrigger)

namespace {

// Entry and exit handlers that count bodies must pass the same two tags, or a body counted in
// would never be counted out.
bool tagged(const Collider& c, std::string_view a, std::string_view b) {
    return c.object().compare_tag(a) || c.object().compare_tag(b);
}

void show(const ObjectRef& r, bool shown) {
    if (Object* o = r.get()) o->set_active(shown);
}

}  // namespace

// ---------------------------------------------------------------- PressurePlateSystem

void PressurePlateSystem::describe(Describe<PressurePlateSystem>& d) {
    AFUS_FIELD(d, stone);
    AFUS_FIELD(d, platform);
    AFUS_FIELD(d, objectToActivate);
    AFUS_FIELD(d, stonePressDistance);
    AFUS_FIELD(d, platformRiseDistance);
    AFUS_FIELD(d, platformSpeed);
    AFUS_FIELD(d, stoneLerpSpeed);
    AFUS_FIELD(d, platformWaitTime);
    AFUS_FIELD(d, boxCheckSize);
    AFUS_FIELD(d, hitForce);
    AFUS_FIELD(d, hitLayers);
    AFUS_FIELD(d, stoneOriginalPos);
    AFUS_FIELD(d, platformOriginalPos);
    // Run-time flags are described beside the settings, while bodies_on_ is left out and begins at
    // 0 from its initializer.
    AFUS_FIELD(d, isPlayerOn);
    AFUS_FIELD(d, isPlatformAnimating);
    AFUS_FIELD(d, shouldPushObject);
}

// Positions are local, so slab and platform still return to the right place under a parent that
// moves.
void PressurePlateSystem::start() {
    if (Object* s = stone.get()) stoneOriginalPos = s->transform().local_position();
    if (Object* p = platform.get()) platformOriginalPos = p->transform().local_position();
    show(objectToActivate, false);
}

// An entry during a run is still counted, because its exit will be subtracted later, but it starts
// nothing: two sequences would fight over one platform.
void PressurePlateSystem::on_trigger_enter(Collider& other) {
    if (!tagged(other, "Player", "Hajera")) return;
    ++bodies_on_;
    if (isPlatformAnimating) return;
    isPlayerOn = true;
    start_sequence(rise());
}

// The clamp covers an exit whose entry was never counted. With two bodies on, the first exit takes
// the count from 2 to 1 and leaves isPlayerOn alone; the second reaches 0 and clears it.
void PressurePlateSystem::on_trigger_exit(Collider& other) {
    if (!tagged(other, "Player", "Hajera")) return;
    bodies_on_ = std::max(0, bodies_on_ - 1);
    if (bodies_on_ == 0) isPlayerOn = false;
}

void PressurePlateSystem::update() {
    Object* s = stone.get();
    if (!s) return;
    Vec3 p = s->transform().local_position();
    float target = stoneOriginalPos.y - (isPlayerOn ? stonePressDistance : 0.0f);
    p.y = move_towards(p.y, target, stoneLerpSpeed * world().time().delta_time);
    s->transform().set_local_position(p);
}

// Runs to its end whether or not anyone stays on the plate. With the defaults it climbs 1.0 at 5
// per second in about 0.2 s, waits 0.2 s and needs another 0.2 s to come down.
Sequence PressurePlateSystem::rise() {
    isPlatformAnimating = true;
    show(objectToActivate, true);
    // Requested before the first move, so the kick belongs to the start of the climb and not to
    // the top.
    shouldPushObject = true;
    for (Vec3 target : {platformOriginalPos + Vec3{0, platformRiseDistance, 0}, platformOriginalPos}) {
        for (;;) {
            // Looked up again on each pass, since the platform may be gone after a frame's wait.
            Object* p = platform.get();
            if (!p) break;
            Vec3 at = p->transform().local_position();
            // The limit is squared: 1e-4 means a distance of 0.01. Setting the exact target then
            // keeps small errors from adding up over many runs.
            if ((target - at).length_squared() <= 1e-4f) {
                p->transform().set_local_position(target);
                break;
            }
            p->transform().set_local_position(move_towards(at, target, platformSpeed * world().time().delta_time));
            co_await next_frame();
        }
        // Tells the top from the rest position, where neither hiding nor a pause is wanted.
        if (target != platformOriginalPos) {
            show(objectToActivate, false);
            co_await wait_seconds(platformWaitTime);
        }
    }
    isPlatformAnimating = false;
}

// The request is cleared before anything can return early, so one run gives at most one pass of
// kicks, even with no platform or nobody on it.
void PressurePlateSystem::fixed_update() {
    if (!shouldPushObject) return;
    shouldPushObject = false;
    Object* p = platform.get();
    if (!p) return;
    std::vector<Collider*> found;
    // Centred 0.6 above the platform's origin to reach what stands on it; the identity rotation
    // keeps the box level even if the platform is tilted.
    Vec3 centre = p->transform().position() + Vec3::up() * 0.6f;
    world().system<PhysicsSystem>().overlap_box(centre, Vec3{boxCheckSize, boxCheckSize, boxCheckSize},
                                                Quat::identity(), found, hitLayers);
    for (Collider* c : found)
        if (RigidBody* body = c->attached_rigidbody()) {
            body->wake_up();
            body->add_force(Vec3::up() * hitForce, ForceMode::Impulse);
        }
}

// ---------------------------------------------------------------- PressurePlate

void PressurePlate::describe(Describe<PressurePlate>& d) {
    AFUS_FIELD(d, platform);
    AFUS_FIELD(d, moveDistanceY);
    AFUS_FIELD(d, riseSpeed);
    AFUS_FIELD(d, fallSpeed);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, riseClip);
    AFUS_FIELD(d, fallClip);
    AFUS_FIELD(d, riseEffect);
    AFUS_FIELD(d, fallEffect);
    AFUS_FIELD(d, rayLength);
    AFUS_FIELD(d, forceUp);
    AFUS_FIELD(d, hitLayer);
    AFUS_FIELD(d, hasHit);
    AFUS_FIELD(d, initialPosition);
    AFUS_FIELD(d, targetPosition);
    AFUS_FIELD(d, playerOnPlate);
    AFUS_FIELD(d, previousState);
    d.method("Afus", &PressurePlate::Afus);
}

// These are world positions, so the end points do not follow a parent that moves.
void PressurePlate::start() {
    if (Object* p = platform.get()) initialPosition = p->transform().position();
    targetPosition = initialPosition + Vec3::up() * moveDistanceY;
}

void PressurePlate::Afus() {
    if (playerOnPlate) return;
    playerOnPlate = true;
    start_sequence(hold());
}

// The hold is a fixed 2 s and does not wait for the top. At the default 2 units per second the
// lift could cover 4, so a moveDistanceY of 3 is done after 1.5 s, while one of 5 would turn back
// at about 4.
Sequence PressurePlate::hold() {
    co_await wait_seconds(2);
    playerOnPlate = false;
}

void PressurePlate::update() {
    if (BoxCollider* box = object().get_component<BoxCollider>()) box->set_enabled(!playerOnPlate);
    if (Object* p = platform.get()) {
        float before = p->transform().position().y;
        float dt = world().time().delta_time;
        p->transform().set_position(playerOnPlate ? move_towards(p->transform().position(), targetPosition, riseSpeed * dt)
                                                  : move_towards(p->transform().position(), initialPosition, fallSpeed * dt));
        // Probing needs a real gain in height this frame, so it ends once the platform rests at
        // the top. Other frames clear hasHit, which readies the next climb.
        if (playerOnPlate && p->transform().position().y > before) probe_up(*p);
        else hasHit = false;
    }
    // Comparing with the last state plays clip and effect once per change, not in each frame.
    if (playerOnPlate != previousState) {
        const AssetRef& clip = playerOnPlate ? riseClip : fallClip;
        if (AudioSource* s = audioSource.get(); s && !clip.empty()) s->play_one_shot(clip);
        if (ParticleSystem* fx = (playerOnPlate ? riseEffect : fallEffect).get()) fx->play();
        previousState = playerOnPlate;
    }
}

// A hit without a rigid body leaves hasHit unset, so a later frame of the same climb can still
// launch something. The first push sets it, as an impulse per frame would pile up.
void PressurePlate::probe_up(Object& moving) {
    auto hit = world().system<PhysicsSystem>().raycast(moving.transform().position() + Vec3::up() * 0.5f, Vec3::up(),
                                                       rayLength, hitLayer);
    if (!hit || !hit->rigidbody || hasHit) return;
    hit->rigidbody->add_force(Vec3::up() * forceUp, ForceMode::Impulse);
    hasHit = true;
}

// ---------------------------------------------------------------- PlatformTriggerSystem

void PlatformTriggerSystem::describe(Describe<PlatformTriggerSystem>& d) {
    AFUS_FIELD(d, platform);
    AFUS_FIELD(d, moveOffset);
    AFUS_FIELD(d, moveSpeed);
    AFUS_FIELD(d, returnSpeed);
    AFUS_FIELD(d, pressureStone);
    AFUS_FIELD(d, pressDistance);
    AFUS_FIELD(d, pressSpeed);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, moveClip);
    AFUS_FIELD(d, platformStartPos);
    AFUS_FIELD(d, platformTargetPos);
    AFUS_FIELD(d, stoneStartPos);
    AFUS_FIELD(d, stonePressedPos);
    AFUS_FIELD(d, isPlayerOn);
    AFUS_FIELD(d, wasMoving);
}

// The fallback to this object must come first, because the next line uses the platform without a
// check.
void PlatformTriggerSystem::start() {
    if (!platform.get()) platform = &object();
    platformStartPos = platform.get()->transform().position();
    platformTargetPos = platformStartPos + moveOffset;
    if (Object* s = pressureStone.get()) {
        stoneStartPos = s->transform().position();
        stonePressedPos = stoneStartPos - Vec3{0, pressDistance, 0};
    }
}

// Stay repeats while a body remains and so renews the flag an exit has cleared; this plate needs
// no count.
void PlatformTriggerSystem::on_trigger_stay(Collider& other) {
    if (tagged(other, "minasa", "Player")) isPlayerOn = true;
}

void PlatformTriggerSystem::on_trigger_exit(Collider& other) {
    // Whoever still stands on the plate sets the flag again at the next step.
    if (tagged(other, "minasa", "Player")) isPlayerOn = false;
}

void PlatformTriggerSystem::update() {
    float dt = world().time().delta_time;
    if (Object* p = platform.get()) {
        Vec3 target = isPlayerOn ? platformTargetPos : platformStartPos;
        p->transform().set_position(move_towards(p->transform().position(), target, (isPlayerOn ? moveSpeed : returnSpeed) * dt));
        // Measured after the step, so the frame of arrival already counts as rest. The limit is
        // squared, about 0.00001 units of distance.
        bool moving = (target - p->transform().position()).length_squared() >= 9.9999994e-11f;
        // Turning round halfway keeps moving true, so the clip is not played again.
        if (moving && !wasMoving)
            if (AudioSource* s = audioSource.get(); s && !moveClip.empty()) s->play_one_shot(moveClip);
        wasMoving = moving;
    }
    if (Object* s = pressureStone.get())
        s->transform().set_position(
            move_towards(s->transform().position(), isPlayerOn ? stonePressedPos : stoneStartPos, pressSpeed * dt));
}

// ---------------------------------------------------------------- PlatformTrigger

void PlatformTrigger::describe(Describe<PlatformTrigger>& d) {
    AFUS_FIELD(d, platform);
    AFUS_FIELD(d, upPosition);
    AFUS_FIELD(d, downPosition);
    AFUS_FIELD(d, platformSpeed);
    AFUS_FIELD(d, waitTimeAtTop);
    AFUS_FIELD(d, stone);
    AFUS_FIELD(d, stoneDownOffset);
    AFUS_FIELD(d, stoneSpeed);
    AFUS_FIELD(d, platformAudio);
    AFUS_FIELD(d, stoneOriginalPos);
    AFUS_FIELD(d, stonePressedPos);
    AFUS_FIELD(d, playerOn);
    AFUS_FIELD(d, platformGoingUp);
    AFUS_FIELD(d, platformAtTop);
    AFUS_FIELD(d, waitTimer);
}

// Only the slab's positions are taken here. The platform's end points are fields, so one placed
// away from downPosition heads there once update runs.
void PlatformTrigger::start() {
    if (Object* s = stone.get()) {
        stoneOriginalPos = s->transform().position();
        stonePressedPos = stoneOriginalPos - Vec3{0, stoneDownOffset, 0};
    }
}

// Entry during the descent sends the platform up again from where it is; during the climb or the
// wait only the count and playerOn change.
void PlatformTrigger::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("Player")) return;
    ++players_on_;
    playerOn = true;
    if (!platformGoingUp && !platformAtTop) platformGoingUp = true;
}

void PlatformTrigger::on_trigger_exit(Collider& other) {
    if (!other.object().compare_tag("Player")) return;
    players_on_ = std::max(0, players_on_ - 1);
    if (players_on_ == 0) playerOn = false;
}

// Two flags make three states: climbing, waiting at the top, and, with both clear, descending or
// resting below.
void PlatformTrigger::update() {
    float dt = world().time().delta_time;
    Object* p = platform.get();
    if (p) {
        bool moving = false;
        Vec3 at = p->transform().position();
        if (platformGoingUp) {
            p->transform().set_position(move_towards(at, upPosition, platformSpeed * dt));
            if ((upPosition - p->transform().position()).length() < 0.01f) {
                platformGoingUp = false;
                platformAtTop = true;
                waitTimer = waitTimeAtTop;
            }
            moving = true;
        } else if (platformAtTop) {
            // The timer runs on below zero while someone stays. With a 2 s wait, leaving after 1 s
            // still leaves 1 s to go, but leaving after 5 s starts the descent at the next update.
            waitTimer -= dt;
            if (waitTimer <= 0 && !playerOn) platformAtTop = false;
        } else if ((downPosition - at).length() > 0.01f) {
            p->transform().set_position(move_towards(at, downPosition, platformSpeed * dt));
            moving = true;
        }
        // Asking is_playing avoids a restart in each frame, and a clip that runs out during the
        // move is started again.
        if (AudioSource* s = platformAudio.get()) {
            if (moving && !s->is_playing()) s->play();
            else if (!moving && s->is_playing()) s->stop();
        }
    }
    if (Object* s = stone.get()) {
        // Once the player is off, the slab holds its place through climb, wait and descent, and
        // rises only when the platform is within 0.01 of downPosition.
        if (playerOn) {
            s->transform().set_position(move_towards(s->transform().position(), stonePressedPos, stoneSpeed * dt));
        } else if (p && !platformGoingUp && !platformAtTop &&
                   (downPosition - p->transform().position()).length() <= 0.01f) {
            s->transform().set_position(move_towards(s->transform().position(), stoneOriginalPos, stoneSpeed * dt));
        }
    }
}

}  // namespace afus
