/*
 * Builds and takes down the world that the ad tests run in, registering component types and
 * setting the clock before any object exists, then stepping frames with the clock behind them.
 */
#include "ads_fixture.h"

#include "ads/register.h"
#include "platform/audio/audio_system.h"
#include "platform/core/content.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "platform/video/video.h"

namespace afus::test {

AdsWorld::AdsWorld(const char* mode) {
    register_physics_components();
    register_ui_components();
    register_audio_components();
    register_video_components();
    register_game_ads_components();
    set_content_root(AFUS_CONTENT_DIR);
    set_prefs_path("");
    set_utc_ticks_override(now);
    std::string err = set_ads_mode(world, mode);
    EXPECT_EQ(err, "");
}

AdsWorld::~AdsWorld() {
    // Objects go first, while the test's clock and store are still in place for their teardown.
    world.clear();
    set_utc_ticks_override(std::nullopt);
    set_prefs_path("");
}

void AdsWorld::frames(int n) {
    for (int i = 0; i < n; ++i) {
        world.step_frame(kDt);
        if (clock_follows) advance_clock(kDt);
    }
}

}  // namespace afus::test
