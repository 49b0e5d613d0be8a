// The navigation mesh: which colliders make it, the cache that spares a
// reload the build, path queries, and the sample scene loaded as a level is.
#include <cmath>

#include "navigation_fixture.h"
#include "platform/core/content.h"
#include "platform/render/render.h"
#include "platform/scene/scene_manager.h"

namespace afus::test {
namespace {

// Whether a path from left to right of the floor has to go round the wall.
bool detours(NavigationScene& s) {
    // A failed query returns false as well, so callers that expect no detour rely on the status
    // check here only when a path was found.
    NavigationPath path;
    if (!s.nav().calculate_path({-5, 0, 0}, {5, 0, 0}, path)) return false;
    EXPECT_EQ(path.status, PathStatus::Complete);
    // The ends are 10 units apart, so a straight path measures about 10. The extra 0.5 absorbs
    // small deviations, and only a real bend passes it.
    return path.length() > 10.5f;
}

TEST(NavigationMeshSources, LayerMaskAndSurfaceFlagChooseTheColliders) {
    struct Case {
        const char* what;
        int wall_layer;
        LayerMask source_layers;
        int surface;  // -1: none on the wall, else its `include`
        bool detour;
    };
    const Case cases[] = {
        {"every layer by default", 9, LayerMask::everything(), -1, true},
        {"layer outside the mask", 9, LayerMask::only(0), -1, false},
        {"flag brings it in", 9, LayerMask::only(0), 1, true},
        {"flag keeps it out", 0, LayerMask::everything(), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scene, with the settings in place before the first collider is
        // added.
        NavigationScene s;
        NavigationSettings settings;
        settings.source_layers = c.source_layers;
        s.nav().set_settings(settings);
        s.floor();
        Object& wall = s.wall();
        wall.set_layer(c.wall_layer);
        // With -1 no surface is added and the layer mask alone decides. With 0 or 1 the flag
        // overrides the mask: in the third case layer 9 is outside `only(0)`, yet the wall still
        // counts.
        if (c.surface >= 0) wall.add_component<NavigationSurface>().include = c.surface == 1;
        EXPECT_EQ(detours(s), c.detour);
    }
}

TEST(NavigationMeshSources, MovingBodiesTriggersAndAgentsStayOut) {
    NavigationScene s;
    s.floor();
    // All three boxes lie across the straight line between the query points, so a single one
    // entering the mesh would lengthen the path and fail the test.
    s.wall().add_component<RigidBody>().set_is_kinematic(true);
    s.box("Zone", {0, 1, 0}, {1, 2, 6}).get_component<BoxCollider>()->set_is_trigger(true);
    Object& walker = s.box("Walker", {0, 1, 0}, {1, 2, 6});
    walker.add_component<NavigationAgent>();
    EXPECT_FALSE(detours(s));
}

TEST(NavigationMeshCache, SameGeometryReusesTheMeshAndChangedGeometryRebuilds) {
    NavigationSystem::clear_cache();
    // The cache and the counter belong to the class, not to a world, and other tests add to the
    // counter, so checks compare with this starting value.
    std::uint64_t built = NavigationSystem::meshes_built();
    {
        NavigationScene s;
        s.floor();
        s.wall();
        ASSERT_TRUE(s.nav().has_mesh());
        // Floor and wall were added one after the other, yet only one mesh was built: adding a
        // collider does not build by itself.
        EXPECT_EQ(NavigationSystem::meshes_built(), built + 1);
        // A reload: everything goes and the same scene comes back.
        s.world.clear();
        s.floor();
        s.wall();
        EXPECT_TRUE(detours(s));
        EXPECT_EQ(NavigationSystem::meshes_built(), built + 1) << "the same static geometry built nothing";
    }
    NavigationScene other;  // another world with the same geometry
    other.floor();
    other.wall();
    ASSERT_TRUE(other.nav().has_mesh());
    EXPECT_EQ(NavigationSystem::meshes_built(), built + 1);
    other.world.clear();
    other.floor();
    other.wall().transform().set_position({2, 1, 0});
    ASSERT_TRUE(other.nav().has_mesh());
    EXPECT_EQ(NavigationSystem::meshes_built(), built + 2) << "a moved wall is other geometry";
}

TEST(NavigationMeshQueries, SamplePositionAndPaths) {
    NavigationScene s;
    EXPECT_FALSE(s.nav().sample_position({0, 0, 0}, 1)) << "no geometry, no mesh";
    // A rebuild of an empty scene must not stop later queries from picking up the floor and wall
    // added next.
    s.nav().rebuild();
    s.floor();
    s.wall();
    auto near_floor = s.nav().sample_position({3, 0.5f, 2}, 1);
    ASSERT_TRUE(near_floor);
    EXPECT_NEAR(near_floor->y, 0, 0.1f);
    EXPECT_FALSE(s.nav().sample_position({3, 0.5f, 30}, 1)) << "too far from the floor";

    NavigationPath path;
    ASSERT_TRUE(s.nav().calculate_path({-5, 0, 0}, {5, 0, 0}, path));
    // Start, end and at least one turn: two corners would be a straight line through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 5, 0.05f);
    // A corner fails only if it is inside both bounds, for example x = 0 with z = 0. One at x = 0
    // with z = 3.5 has gone round the end of the wall and passes.
    for (const Vec3& c : path.corners) EXPECT_TRUE(std::abs(c.x) > 0.9f || std::abs(c.z) > 3.0f) << c.x << " " << c.z;
}

TEST(NavigationSample, AgentReachesTheMarkerAndAReloadBuildsNoMesh) {
    set_content_root(AFUS_CONTENT_DIR);
    register_physics_components();
    register_render_components();
    register_navigation_components();
    NavigationSystem::clear_cache();
    std::uint64_t built = NavigationSystem::meshes_built();
    World world;
    LogCapture log;
    auto& scenes = world.system<SceneManager>();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first load" : "reload");
        ASSERT_EQ(scenes.load_now("scenes/samples/navigation.scene.json"), "");
        // Looked up again on each pass, because a pointer from the first load must not be kept
        // across the reload.
        Object* agent = world.find_by_scene_id("agent");
        ASSERT_TRUE(agent);
        for (int i = 0; i < 60 * 8; ++i) world.step_frame(kFrame);
        EXPECT_NEAR(agent->transform().position().x, 5, 0.05f);
        EXPECT_NEAR(agent->transform().position().z, 0, 0.05f);
        // The same total is expected on both passes: the first load builds one mesh and the reload
        // adds none.
        EXPECT_EQ(NavigationSystem::meshes_built(), built + 1);
    }
    // The message calls `front()`, which needs a non-empty list. That holds because gtest
    // evaluates the streamed part only when the check fails.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

}  // namespace
}  // namespace afus::test
