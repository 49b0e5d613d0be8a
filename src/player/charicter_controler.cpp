/*
 * Fits the player's collision shape to the animator state once per late frame. The state name is
 * looked up in two independent sets from the contract: one picks the size of `controller`, the
 * other decides whether the capsule of `playr` is enabled. Without an animator, neither capsule is
 * touched.
 */
#include "player/charicter_controler.h"

#include "platform/core/object.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(CharicterControler)

void CharicterControler::describe(Describe<CharicterControler>& d) {
    AFUS_FIELD(d, playr);
    AFUS_FIELD(d, controller);
    AFUS_FIELD(d, PP);
    d.method("MorteControler", &CharicterControler::MorteControler);
}

void CharicterControler::start() {
    if (!controller) controller = object().get_component<CharacterCapsule>();
}

// Looked up afresh on each call, so a changed `playr` takes effect at once; callers must test for
// null.
CharacterCapsule* CharicterControler::player_capsule() const {
    Object* p = playr.get();
    return p ? p->get_component<CharacterCapsule>() : nullptr;
}

void CharicterControler::late_update() {
    const Animator* anim = PP.get();
    if (!anim) return;
    const std::string& s = anim->current_state_name();

    if (CharacterCapsule* cc = controller.get()) {
        const bool small = contract::is_small_capsule_state(s);
        // Read first so that only the centre's height is replaced below.
        const Vec3 c = cc->center();
        cc->set_height(small ? 0.02f : 1.39f);
        cc->set_radius(small ? 0.3f : 0.14f);
        cc->set_center({c.x, small ? 0.5f : 0.74f, c.z});
    }
    if (CharacterCapsule* body = player_capsule()) body->set_enabled(!contract::is_capsule_off_state(s));
}

void CharicterControler::MorteControler() {
    if (CharacterCapsule* body = player_capsule()) body->set_enabled(false);
}

}  // namespace afus
