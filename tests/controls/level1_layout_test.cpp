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

namespace afus {
namespace {

// Every level's controls, on phones held sideways (16:9, 19.5:9 and 20:9):
// the move joystick under the left thumb, the action buttons under the
// right one, nothing of the interface under the top banner (320 x 50 dp,
// top centre: 640 x 100 units of the 720-unit short side), no two controls
// on top of each other.
struct Control {
    std::string id;
    ScreenRect rect;
    const Object* object;
};

bool is_a_control(const Object& o) {
    for (const auto& c : o.components()) {
        const std::string_view type = c->type().name;
        if (type == "Button" || type == "TouchJoystick" || type == "ButtonHoldDetector") return true;
    }
    return false;
}

void collect_controls(const Object& o, Vec2 screen, std::vector<Control>& out) {
    if (!o.active_in_hierarchy()) return;
    if (is_a_control(o)) {
        std::optional<ScreenRect> r = ui_screen_rect(o);
        // The half-screen zones take a finger anywhere in them: they are not buttons.
        if (r && r->size().x < 0.4f * screen.x) out.push_back({o.scene_id(), *r, &o});
    }
    for (const Object* child : o.children()) collect_controls(*child, screen, out);
}

TEST(LevelLayouts, ThumbCornersOnAPhoneHeldSidewaysAndNothingUnderTheBanner) {
    register_all_components();
    set_content_root(AFUS_CONTENT_DIR);
    const Vec2 screens[] = {{1280, 720}, {2340, 1080}, {2400, 1080}};
    for (const char* level : {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7", "Level8", "Level9"}) {
        LogCapture quiet;
        World world;
        ASSERT_EQ(world.system<SceneManager>().load_now(level), "") << level;
        world.step_frame(1.0f / 60);
        const Object* controls = world.find_by_scene_id("controls");
        ASSERT_NE(controls, nullptr) << level;
        for (Vec2 screen : screens) {
            SCOPED_TRACE(std::string(level) + " on " + std::to_string(static_cast<int>(screen.x)) + " x " +
                         std::to_string(static_cast<int>(screen.y)));
            world.system<UiSystem>().set_screen_size(screen);
            const float unit = screen.y / 720;
            std::vector<Control> found;
            collect_controls(*controls, screen, found);
            ASSERT_GE(found.size(), 4u);
            // The pause button and the like live on canvases of their own.
            std::vector<Component*> buttons;
            world.find_all_of_type(Button::static_type(), buttons);
            for (Component* b : buttons) {
                const Object& o = b->object();
                if (!o.active_in_hierarchy() || o.is_descendant_of(*controls)) continue;
                std::optional<ScreenRect> r = ui_screen_rect(o);
                if (r && r->size().x < 0.4f * screen.x) found.push_back({o.scene_id(), *r, &o});
            }
            for (std::size_t i = 0; i < found.size(); ++i) {
                const ScreenRect& r = found[i].rect;
                EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y) << found[i].id;
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(overlap(r, found[j].rect)) << found[i].id << " and " << found[j].id;
                if (found[i].id == "moveJoystick") {
                    EXPECT_LE(r.max.x, 420 * unit) << "the left thumb's corner";
                    EXPECT_LE(r.max.y, 330 * unit);
                } else if (r.max.y <= 0.5f * screen.y) {
                    EXPECT_GE(r.min.x, screen.x - 560 * unit) << found[i].id << ": the right thumb's corner";
                }
            }
            // The banner's band: anything drawn there would hide under it or cover it.
            const ScreenRect banner{{screen.x / 2 - 320 * unit, screen.y - 100 * unit}, {screen.x / 2 + 320 * unit, screen.y}};
            std::vector<Component*> graphics;
            for (const TypeInfo* type : {&Image::static_type(), &Text::static_type()}) {
                graphics.clear();
                world.find_all_of_type(*type, graphics);
                for (Component* g : graphics) {
                    if (!g->is_active_and_enabled() || static_cast<UiGraphic*>(g)->color.a <= 0.01f) continue;
                    if (type == &Text::static_type() && static_cast<Text*>(g)->text.empty()) continue;  // draws nothing
                    std::optional<ScreenRect> r = ui_screen_rect(g->object());
                    if (!r || r->size().x >= 0.9f * screen.x) continue;  // full-screen panels and fades
                    EXPECT_FALSE(overlap(*r, banner)) << g->object().name() << " lies under the banner";
                    // Nor may a heart, a bar or a label lie on a control it is not part of.
                    for (const Control& c : found) {
                        const Object* control = c.object;
                        const Object& o = g->object();
                        if (&o == control || o.is_descendant_of(*control) || control->is_descendant_of(o)) continue;
                        EXPECT_FALSE(overlap(*r, c.rect)) << o.name() << " lies on " << c.id;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace afus
