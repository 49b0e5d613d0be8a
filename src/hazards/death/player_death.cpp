/*
 * Detects death by travel: each late update sweeps the capsule from its last centre to the current
 * one against `deathLayer`, and a hit runs kill. Kill starts the death state and takes away the
 * player's movement, but does not end the level; that is left to ristparti, which shows the
 * game-over screen or reloads. `lastPosition` links the frames, so it is refreshed whether or not
 * a cast was made.
 */
#include "hazards/death/player_death.h"

#include "camera/camera_player.h"
#include "hazards/death/death_common.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PlayerDeath)

void PlayerDeath::describe(Describe<PlayerDeath>& d) {
    AFUS_FIELD(d, deathLayer);
    AFUS_FIELD(d, capsuleHeight);
    AFUS_FIELD(d, capsuleRadius);
    AFUS_FIELD(d, capsuleOffset);
    AFUS_FIELD(d, lastPosition);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, ss);
    AFUS_FIELD(d, GaMEoVER);
    AFUS_FIELD(d, music);
    AFUS_FIELD(d, came);
    AFUS_FIELD(d, objectsToDisable);
    d.method("ristparti", &PlayerDeath::ristparti).method("Die", &PlayerDeath::Die);
}

void PlayerDeath::start() { lastPosition = transform().position() + capsuleOffset; }

void PlayerDeath::late_update() {
    const Vec3 current = transform().position() + capsuleOffset;
    const Vec3 d = current - lastPosition;
    // Zero on the first frame, which skips the cast and only stores the centre.
    const float distance = placed_ ? d.length() : 0.0f;
    placed_ = true;
    // A body at rest sweeps nothing: no cast at all, so a deadly collider the
    // capsule merely rests against does not count as a touch.
    if (distance > 0.00001f) {
        const Vec3 direction = d / distance;
        // Distance from the capsule's centre to each cap's centre: 2.0 / 2 - 0.5 = 0.5 by default.
        // The ends are laid out along world up and down, so the capsule stays upright however the
        // object is tilted.
        const float half = capsuleHeight / 2 - capsuleRadius;
        const Vec3 bottom = lastPosition + Vec3::down() * half;
        const Vec3 top = lastPosition + Vec3::up() * half;
        if (PhysicsSystem::of(world()).capsule_cast(bottom, top, capsuleRadius, direction, distance, deathLayer))
            kill();
    }
    lastPosition = current;
}

void PlayerDeath::kill() {
    for (const ObjectRef& r : objectsToDisable)
        if (Object* o = r.get()) o->set_active(false);
    // Destroys only the CameraPlayer component, not the object carrying it.
    if (Object* rig = came.get())
        if (CameraPlayer* camera = rig->get_component<CameraPlayer>()) world().destroy(*camera);
    death::remove_movement(object(), death::kAll);
    if (Animator* anim = PL.get()) anim->play(contract::state::agheliAmathe);
    log_message("Player Died");
}

void PlayerDeath::ristparti() {
    const Sihaaa* lives = ss.get();
    // A `forsa` of 1 still reloads; 0 or less returns early, so the reload does not replace the
    // game-over screen.
    if (lives && lives->forsa <= 0) {
        if (Object* o = GaMEoVER.get()) o->set_active(true);
        if (Object* o = music.get()) o->set_active(false);
        return;
    }
    death::reload_level(world());
}

}  // namespace afus
