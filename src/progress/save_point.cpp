/*
 * Ties one trigger volume to a stored flag. On creation the object builds its id, start hides it
 * if the flag is already 1, and the player's entry saves, sets the flag and hides it.
 */
#include "progress/save_point.h"

#include "platform/core/check.h"
#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "platform/prefs/prefs.h"
#include "player/contract/player_contract.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SavePoint)

void SavePoint::describe(Describe<SavePoint>& d) {
    AFUS_FIELD(d, pp);
    AFUS_FIELD(d, savePointID);
}

// The id contains the name and position, so renaming or moving the object can leave its old flag
// unmatched.
void SavePoint::awake() { savePointID = progress_keys::save_point_id(object().name(), transform().position()); }

void SavePoint::start() {
    if (prefs().get_int(progress_keys::save_point_key(savePointID), 0) == 1) object().set_active(false);
}

void SavePoint::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    SavePlayer* saver = pp.get();
    AFUS_FAIL_SOFT(saver, "no SavePlayer (pp) on \"" + object().path() + "\"; nothing saved");
    // Saving comes before marking, so the single flush below covers both.
    saver->SavePosition();
    prefs().set_int(progress_keys::save_point_key(savePointID), 1);
    // Also carries the position keys written just before.
    progress_keys::flush_progress();
    object().set_active(false);
}

}  // namespace afus
