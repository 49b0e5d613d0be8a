/*
 * Registers the zone component types with the platform, one call per type, grouped by the role
 * they play.
 */
#include "context/zones/register_zones.h"

#include "context/zones/AyiAsalom.h"
#include "context/zones/BoolSelectorWithTrigger.h"
#include "context/zones/EntriTangeche.h"
#include "context/zones/MachinSoti.h"
#include "context/zones/PlayerTriggerHandler.h"
#include "context/zones/SotiFokkk.h"
#include "context/zones/SotiWALLLwall.h"
#include "context/zones/WALLsOTIIIII.h"
#include "context/zones/a3YOYA9TIYOU.h"
#include "context/zones/door_entry.h"
#include "context/zones/hold_and_release_zones.h"
#include "context/zones/jump_catch_zones.h"
#include "context/zones/zone_markers.h"

namespace afus {

// A further zone type needs two edits here: its header among the includes and a call in the group
// that fits its role.
void register_context_zone_components() {
    // Catches of a jumping player.
    register_component<SOTIIISPIII>();
    register_component<SotiColider>();
    // Refers to an NnSotii detector, whose type is registered further down with the supporting
    // pieces.
    register_component<SotiAKANNN>();
    register_component<sotiSpisyal>();
    register_component<SOTIIIIIIHHH>();
    // Its state AyiTIYOTH is an arming state of SOTIIISPIII and SotiColider, so this hang can pass
    // into their catches.
    register_component<a3YOYA9TIYOU>();
    register_component<sotiPotoo>();
    register_component<T3ANGGGECHEpIKI>();
    // Holds and hand-overs between moves.
    register_component<DawnSoti>();
    register_component<wwwwwww>();
    // Forces jumbSpi, which also arms SOTIIISPIII and SotiColider.
    register_component<sotiiiiiIhh>();
    register_component<SotiIriiiiiiiiii>();
    register_component<coliderrSSs>();
    register_component<Tangachhhhh>();
    register_component<PlayerTriggerHandler>();
    // Wall hangs and the wall run, with their buttons.
    register_component<SotiFokkk>();
    register_component<SotiWALLLwall>();
    register_component<WALLsOTIIIII>();
    register_component<BoolSelectorWithTrigger>();
    // The hand-button move and the supporting pieces.
    register_component<AyiAsalom>();
    register_component<boolll>();
    register_component<NnSotii>();
    register_component<SobAsalom>();
    register_component<sotiiiiiii>();
    // Doorways and scripted passages.
    register_component<Entridoor>();
    // Registration goes by type, not by header, so the second door class needs its own call.
    register_component<enterrdOOR>();
    register_component<EntriTangeche>();
    register_component<MachinSoti>();
}

}  // namespace afus
