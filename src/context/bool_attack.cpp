/*
 * Mirrors a boolean onto an animator every late frame through one shared helper, so both
 * components use the same state names for the same flag.
 */
#include "context/bool_attack.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

namespace {

void show_flag(const Ref<Animator>& cc, bool attack) {
    if (Animator* anim = cc.get()) anim->play(attack ? "2" : "1");
}

}  // namespace

// ---------------------------------------------------------------- BoolAttackPP
AFUS_DEFINE_COMPONENT(BoolAttackPP)

void BoolAttackPP::describe(Describe<BoolAttackPP>& d) {
    AFUS_FIELD(d, cc);
    AFUS_FIELD(d, attack);
}

void BoolAttackPP::late_update() { show_flag(cc, attack); }

// ---------------------------------------------------------------- BoolAttack
AFUS_DEFINE_COMPONENT(BoolAttack)

void BoolAttack::describe(Describe<BoolAttack>& d) {
    AFUS_FIELD(d, cc);
    AFUS_FIELD(d, attack);
    d.method("mmm", &BoolAttack::mmm);
}

void BoolAttack::late_update() {
    Vec3 p = transform().position();
    // Writes the transform only when Z has moved: a Z of -1.5 goes back to -1.929991, while X and
    // Y are kept.
    if (p.z != kPlaneZ) {
        p.z = kPlaneZ;
        transform().set_position(p);
    }
    show_flag(cc, attack);
}

// The object lives on through the delay, so late_update keeps running on it.
void BoolAttack::mmm() { world().destroy(object(), kLifetime); }

}  // namespace afus
