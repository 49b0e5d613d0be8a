/*
 * Keeps helper objects and sounds in step with attack animations. Two components compare an
 * object's active flag with a wanted value each frame, one taken from the player's animator and
 * one from a flag the enemy's animation raises, and switch it only on a difference. The sound
 * methods run on demand through an audio source found in start, so before start they use whatever
 * source the field holds.
 */
#include "enemies/enemy_support.h"

#include "enemies/enemy_common.h"
#include "player/contract/player_contract.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

// ---------------------------------------------------------------- sayffffPatacll
AFUS_DEFINE_COMPONENT(sayffffPatacll)

void sayffffPatacll::describe(Describe<sayffffPatacll>& d) {
    AFUS_FIELD(d, sayff);
    AFUS_FIELD(d, ss);
}

void sayffffPatacll::update() {
    namespace st = contract::state;
    // The four swing states count as one, so ss stays shown while a combo passes from one to the
    // next. With no animator each test is false and ss is hidden.
    const bool swinging = enemy::in_state(sayff, st::attack1) || enemy::in_state(sayff, st::attack2) ||
                          enemy::in_state(sayff, st::attack3) || enemy::in_state(sayff, st::attack4);
    if (Object* o = ss.get(); o && o->active_self() != swinging) o->set_active(swinging);
}

// ---------------------------------------------------------------- attack
AFUS_DEFINE_COMPONENT(attack)

void attack::describe(Describe<attack>& d) {
    AFUS_FIELD(d, coinsss);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, footStepsVolumeWalk);
    AFUS_FIELD(d, ss);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, attackk);
    // Animation events reach these methods by the registered string, so renaming a method must
    // leave its string alone.
    d.method("SonAttack", &attack::SonAttack);
    d.method("mmmm", &attack::mmmm);
}

void attack::start() { audioSource = object().get_component<AudioSource>(); }

// Runs in the late phase so that it sees the value of attackk, and the position, that this frame's
// animation has left.
void attack::late_update() {
    if (Object* o = ss.get(); o && o->active_self() != attackk) o->set_active(attackk);
    Vec3 p = transform().position();
    // Exact comparison is enough here: it only saves a write when z already holds the constant,
    // and the smallest drift is simply set again. x and y are kept.
    if (p.z != kPlaneZ) {
        p.z = kPlaneZ;
        transform().set_position(p);
    }
}

void attack::SonAttack() { enemy::play_once(audioSource, coinsss, footStepsVolumeWalk); }

// The removal is only scheduled: the object, with this component and its late_update, goes on for
// kLifetime seconds. It is the component's own object that goes, not just ss.
void attack::mmmm() { world().destroy(object(), kLifetime); }

// ---------------------------------------------------------------- SonBliseAnkabot
AFUS_DEFINE_COMPONENT(SonBliseAnkabot)

void SonBliseAnkabot::describe(Describe<SonBliseAnkabot>& d) {
    AFUS_FIELD(d, Blise1);
    AFUS_FIELD(d, Attackkg);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, footStepsVolumeAttack);
    d.method("Blisss", &SonBliseAnkabot::Blisss);
    d.method("attackkk", &SonBliseAnkabot::attackkk);
}

void SonBliseAnkabot::start() { audioSource = object().get_component<AudioSource>(); }
void SonBliseAnkabot::Blisss() { enemy::play_once(audioSource, Blise1, footStepsVolumeAttack); }
void SonBliseAnkabot::attackkk() { enemy::play_once(audioSource, Attackkg, footStepsVolumeAttack); }

// ---------------------------------------------------------------- sonAtacccckkk
AFUS_DEFINE_COMPONENT(sonAtacccckkk)

}  // namespace afus
