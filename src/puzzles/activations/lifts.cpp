/*
 * Answers a press by sending a lift off and placing the player on it. Each Afus tests the movement
 * flag, reads the lift's animator state to learn which stop it is at, starts the animation and
 * calls the shared board helper. SansotrAli also checks the platform's height and steers through a
 * bool, while Animationsansorrrrr plays states directly and adds a step sound.
 */
#include "puzzles/activations/lifts.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SansotrAli)
AFUS_DEFINE_COMPONENT(Animationsansorrrrr)

namespace {

// Only x is replaced, so the body keeps its height and depth. With either reference empty, the
// other is still handled.
void board(const Ref<Animator>& player, const ObjectRef& body, float x) {
    if (Animator* a = player.get()) a->play("KatiSansorr");
    if (Object* o = body.get()) {
        Vec3 p = o->transform().position();
        o->transform().set_position({x, p.y, p.z});
    }
}

}  // namespace

void SansotrAli::describe(Describe<SansotrAli>& d) {
    AFUS_FIELD(d, SANSOR);
    AFUS_FIELD(d, POSE);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, Playerp);
    AFUS_FIELD(d, ppo);
    d.method("Afus", &SansotrAli::Afus);
}

void SansotrAli::Afus() {
    PlayerMovement* movement = ppo.get();
    if (!movement || !movement->rr) return;
    Animator* lift = SANSOR.get();
    Object* platform = POSE.get();
    if (!lift || !platform) return;
    // State and height must both match: y -2.215 is 0.005 from the bottom stop and passes, while y
    // -2.20 is 0.02 away and the press is ignored.
    auto at = [&](float stop) { return std::abs(platform->transform().position().y - stop) <= kStopTolerance; };
    if (lift->is_in_state("1") && at(kBottomStop)) {
        lift->set_bool("Ali", true);
        board(player, Playerp, kBoardingX);
    }
    if (lift->is_in_state("2") && at(kTopStop)) {
        lift->set_bool("Ali", false);
        board(player, Playerp, kBoardingX);
    }
}

void Animationsansorrrrr::describe(Describe<Animationsansorrrrr>& d) {
    AFUS_FIELD(d, bb);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, Playerp);
    AFUS_FIELD(d, ppo);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, rightStep);
    d.method("Afus", &Animationsansorrrrr::Afus);
}

void Animationsansorrrrr::start() { audioSource = object().get_component<AudioSource>(); }

void Animationsansorrrrr::Afus() {
    PlayerMovement* movement = ppo.get();
    Animator* lift = bb.get();
    if (!movement || !movement->rr || !lift) return;
    auto step = [&] {
        // A missing source or clip drops only the sound.
        if (AudioSource* s = audioSource.get(); s && !rightStep.empty()) s->play_one_shot(rightStep);
    };
    if (lift->is_in_state("oo")) {
        lift->play("ayi");
        board(player, Playerp, kBoardingX);
        step();
    }
    if (lift->is_in_state("pp")) {
        lift->play("sob");
        board(player, Playerp, kBoardingX);
        step();
    }
}

}  // namespace afus
