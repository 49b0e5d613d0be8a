/*
 * Turns the entry of a collider with the player tag into a ShowAd call on the linked manager, and
 * keeps no state or cooldown of its own between entries.
 */
#include "ads/cho_wi_nsti_chanss.h"

#include "ads/interstitial_ad_manager.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ChoWiNSTICHANSS)

void ChoWiNSTICHANSS::describe(Describe<ChoWiNSTICHANSS>& d) { AFUS_FIELD(d, TT); }

void ChoWiNSTICHANSS::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    if (InterstitialAdManager* manager = TT.get()) manager->ShowAd();
}

}  // namespace afus
