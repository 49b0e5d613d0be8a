// Level1's on-screen controls on phone and tablet screens held either way:
// every control fits on the screen, none covers another, their size follows
// the screen's short side, and held sideways the action buttons stay low,
// below the line the player runs along, so the way ahead stays in sight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/registry.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"

namespace afus {
namespace {

const char* const kControls[] = {"moveJoystick", "jumpButton", "crouchJumpButton", "handButton",
                                 "pushButton",   "holdButton", "attackButton",     "cameraButton"};
// The buttons of the bottom-right cluster (the camera button has a corner of its own).
const char* const kActionButtons[] = {"jumpButton", "crouchJumpButton", "handButton",
                                      "pushButton", "holdButton",       "attackButton"};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(Level1Layout, ControlsFitEveryScreenWithoutOverlapSizedByTheShortSide) {
    register_all_components();
    set_content_root(AFUS_CONTENT_DIR);
    LogCapture quiet;
    World world;
    ASSERT_EQ(world.system<SceneManager>().load_now("Level1"), "");
    const Vec2 screens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768},
                            {720, 1280}, {1080, 2400}, {768, 1024}};
    float jump_share = 0;
    for (Vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + " x " + std::to_string(static_cast<int>(screen.y)));
        world.system<UiSystem>().set_screen_size(screen);
        std::vector<ScreenRect> rects;
        for (const char* id : kControls) {
            std::optional<ScreenRect> r = ui_screen_rect(*world.find_by_scene_id(id));
            ASSERT_TRUE(r) << id;
            EXPECT_GE(r->min.x, 0) << id;
            EXPECT_GE(r->min.y, 0) << id;
            EXPECT_LE(r->max.x, screen.x) << id;
            EXPECT_LE(r->max.y, screen.y) << id;
            for (std::size_t i = 0; i < rects.size(); ++i)
                EXPECT_FALSE(overlap(*r, rects[i])) << id << " and " << kControls[i];
            rects.push_back(*r);
        }
        // The same share of the short side on every screen.
        float short_side = std::min(screen.x, screen.y);
        float share = rects[1].size().y / short_side;
        if (jump_share == 0) jump_share = share;
        EXPECT_NEAR(share, jump_share, 1e-4f);
        if (screen.x <= screen.y) continue;
        for (const char* id : kActionButtons)
            EXPECT_LE(ui_screen_rect(*world.find_by_scene_id(id))->max.y, 0.4f * screen.y) << id;
    }
}

}  // namespace
}  // namespace afus
