/*
 * Ties the component classes of the context moves to the names used in scene files, through one
 * function that lists them in groups. Each register_component call takes the class itself as its
 * template argument, so a new component needs both its include above and its own line below.
 */
#include "context/register.h"

#include "context/bool_attack.h"
#include "context/button_color_changer.h"
#include "context/dhagarrrrr.h"
#include "context/entricccc.h"
#include "context/kajmooourr.h"
#include "context/kol_yal_facron.h"
#include "context/lincc_positionnn.h"
#include "context/linck_positionnnn.h"
#include "context/linnnncccc.h"
#include "context/nn_dhagar.h"
#include "context/ray_cast_ache.h"
#include "context/ray_cast_afus.h"
#include "context/ray_cast_mort.h"
#include "context/soti_ray_castt.h"
#include "context/tast_aziz.h"
#include "context/touche_soll.h"

#include "context/zones/register_zones.h"

namespace afus {

void register_context_components() {
    // Probes and the hand button's highlight.
    register_component<RayCastAfus>();
    register_component<TastAziz>();
    register_component<NnDhagar>();
    register_component<sotiRayCastt>();
    register_component<tOUCHEsOLL>();
    register_component<RayCastAche>();
    register_component<linnnncccc>();
    register_component<ButtonColorChanger>();
    // Receivers and linking.
    register_component<DHAGARRRRR>();
    register_component<kajmooourr>();
    register_component<linckPositionnnn>();
    register_component<linccPositionnn>();
    register_component<Entricccc>();
    register_component<KolYalFacron>();
    // Attack flags.
    register_component<BoolAttackPP>();
    register_component<BoolAttack>();
    register_component<RayCastMort>();
    // The zones keep their own list behind this call, so start-up code has one function to call
    // for both groups.
    register_context_zone_components();
}

}  // namespace afus
