/*
 * Keeps a plain-ground flag up to date from one ray per frame.
 */
#include "context/touche_soll.h"

#include "context/probe_ray.h"
#include "platform/core/object.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(tOUCHEsOLL)

void tOUCHEsOLL::describe(Describe<tOUCHEsOLL>& d) {
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, tochi);
}

void tOUCHEsOLL::update() {
    auto hit = cast_probe_ray(*this, dastons, layermask);
    if (!hit) {
        tochi = false;
        return;
    }
    // There is no else branch: moving from ground to a tagged object keeps true until a frame hits
    // nothing.
    if (hit_body_object(*hit).compare_tag(contract::tag::Untagged)) tochi = true;
}

}  // namespace afus
