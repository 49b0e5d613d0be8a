#include "context/dhagarrrrr.h"

#include "platform/core/object.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(DHAGARRRRR)

void DHAGARRRRR::describe(Describe<DHAGARRRRR>& d) {
    AFUS_FIELD(d, SS);
    AFUS_FIELD(d, AJMOUR);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, playSound);
    d.method("Afus", &DHAGARRRRR::Afus);
}

// No state test of its own: the probe sends Afus only in ground locomotion.
void DHAGARRRRR::Afus() {
    if (Object* shown = SS.get()) shown->set_active(false);
    if (Animator* own = AJMOUR.get()) own->play("2");
    if (Animator* hero = PL.get()) hero->play(contract::state::GhagarrrKan);
    AudioSource* source = audioSource.get();
    if (source && !playSound.empty()) source->play_one_shot(playSound);
}

}  // namespace afus
