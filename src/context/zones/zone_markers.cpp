#include "context/zones/zone_markers.h"

#include "context/zones/zone_common.h"

namespace afus {

// ---------------------------------------------------------------- NnSotii
AFUS_DEFINE_COMPONENT(NnSotii)

void NnSotii::describe(Describe<NnSotii>& d) { AFUS_FIELD(d, nnsoti); }

void NnSotii::on_trigger_enter(Collider& other) {
    if (other.object().compare_tag(contract::tag::Box)) nnsoti = true;
}

// One box leaving clears the flag even if another is still inside: the
// detector counts nothing, it remembers the last event.
void NnSotii::on_trigger_exit(Collider& other) {
    if (other.object().compare_tag(contract::tag::Box)) nnsoti = false;
}

// ---------------------------------------------------------------- boolll
AFUS_DEFINE_COMPONENT(boolll)

void boolll::describe(Describe<boolll>& d) { AFUS_FIELD(d, tt); }

void boolll::on_trigger_enter(Collider& other) {
    if (!zones::is_player(other)) return;
    if (Animator* a = tt.get()) a->set_bool("sob", true);
}

void boolll::on_trigger_exit(Collider& other) {
    if (!zones::is_player(other)) return;
    if (Animator* a = tt.get()) a->set_bool("sob", false);
}

// ---------------------------------------------------------------- markers
AFUS_DEFINE_COMPONENT(SobAsalom)
AFUS_DEFINE_COMPONENT(sotiiiiiii)

}  // namespace afus
