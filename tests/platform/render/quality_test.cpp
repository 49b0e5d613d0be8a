// Quality levels and the main view they size; render textures' state.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/render_system.h"

namespace afus {
namespace {

TEST(RenderQuality, TableGivesEachLevelItsSize) {
    struct Row { int level; const char* name; RenderSize size; };
    // Medium and High share one size, so a level can't be told from its size alone.
    const Row rows[] = {{0, "VeryLow", {256, 128}}, {1, "Low", {512, 256}},   {2, "MediumLow", {810, 420}},
                        {3, "Medium", {1024, 512}}, {4, "High", {1024, 512}}, {5, "Ultra", {1920, 920}}};
    for (const Row& r : rows) {
        ASSERT_TRUE(quality_level_size(r.level).has_value()) << r.level;
        EXPECT_EQ(*quality_level_size(r.level), r.size) << r.level;
        EXPECT_STREQ(quality_level_name(r.level), r.name);
    }
    // These are the numbers just outside either end of the table, and one far past it.
    for (int bad : {-1, 6, 99}) {
        EXPECT_FALSE(quality_level_size(bad).has_value()) << bad;
        EXPECT_EQ(quality_level_name(bad), nullptr) << bad;
    }
}

TEST(RenderQuality, MainViewFollowsTheLevelAndKeepsItsSizeForOtherNumbers) {
    World world;
    RenderSystem& render = world.system<RenderSystem>();
    // Before any level is set, the view already has the size of levels 3 and 4.
    EXPECT_EQ(render.main_view().size(), (RenderSize{1024, 512}));
    EXPECT_TRUE(render.main_view().is_created());
    render.set_quality_level(5);
    EXPECT_EQ(render.main_view().size(), (RenderSize{1920, 920}));
    // Level 9 isn't in the table, so the size from level 5 must stand.
    render.set_quality_level(9);
    EXPECT_EQ(render.main_view().size(), (RenderSize{1920, 920}));
    render.set_quality_level(0);
    EXPECT_EQ(render.main_view().size(), (RenderSize{256, 128}));
    // Changing level leaves the view created, with no separate create() call.
    EXPECT_TRUE(render.main_view().is_created());
    EXPECT_EQ(&render.render_texture(RenderSystem::kMainViewTexture), &render.main_view());
}

TEST(RenderTextureState, ReleaseResizeCreateBumpsTheRevisionEachTime) {
    RenderTexture t({.width = 64, .height = 32}, "T");
    const auto r0 = t.revision();
    // Each of these four calls changes the state and adds one to the revision, hence r0 + 4.
    t.create();
    t.release();
    t.set_size(128, 64);
    t.create();
    EXPECT_EQ(t.revision(), r0 + 4);
    EXPECT_TRUE(t.is_created());
    EXPECT_EQ(t.size(), (RenderSize{128, 64}));
    t.set_size(128, 64);  // unchanged: nothing to reallocate
    EXPECT_EQ(t.revision(), r0 + 4);

    // Capturing starts here so that only the bad size's message is counted.
    LogCapture log;
    // Each side is raised to at least 1, and the two bad sides together log one line.
    t.set_size(0, -5);
    EXPECT_EQ(t.size(), (RenderSize{1, 1}));
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace afus
