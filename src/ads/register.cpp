/*
 * Registers the ad, connectivity and device identifier components in a single call, one line per
 * type. A new component of this group needs its header included above and its own line in the
 * function.
 */
#include "ads/register.h"

#include "ads/ad_manager.h"
#include "ads/banner_ad_manager.h"
#include "ads/banner_ad_managero.h"
#include "ads/cho_wi_nsti_chanss.h"
#include "ads/device_id_tools.h"
#include "ads/interstitial_ad_manager.h"
#include "ads/internet_checker.h"
#include "ads/rewarded/reward_ad_controller.h"
#include "ads/rewarded/rewarded_ad_manager.h"
#include "platform/core/component.h"

namespace afus {

void register_game_ads_components() {
    register_component<AdManager>();
    register_component<InterstitialAdManager>();
    register_component<ChoWiNSTICHANSS>();
    register_component<BannerAdManager>();
    register_component<BannerAdManagero>();
    register_component<InternetChecker>();
    register_component<GetAdID>();
    register_component<ShowDeviceIDFull>();
    register_component<RewardedAdManager>();
    // This type and the two after it come from the same header: the controller and its two button
    // front ends.
    register_component<RewardAdController>();
    register_component<RewardAdUI>();
    register_component<SomeOtherScript>();
}

}  // namespace afus
