#include "context/kajmooourr.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(kajmooourr)

void kajmooourr::describe(Describe<kajmooourr>& d) {
    AFUS_FIELD(d, player);
    d.method("sotiLinc", &kajmooourr::sotiLinc);
}

Object* kajmooourr::the_player() const {
    if (Object* p = player.get()) return p;
    return world().find_first_with_tag(contract::tag::Player);
}

void kajmooourr::sotiLinc() {
    Object* hero = the_player();
    if (hero && hero != &object() && !object().is_descendant_of(*hero)) hero->set_parent(&object(), true);
}

// Only its own hold is released: a player riding a platform, or held by
// another carrier, is not pulled off it by every carrier in the level.
void kajmooourr::late_update() {
    Object* hero = the_player();
    if (hero && hero->parent() == &object()) hero->set_parent(nullptr, true);
}

}  // namespace afus
