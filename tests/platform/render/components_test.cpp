// Cameras, lines, renderer settings and image effects without a GPU.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render.h"

namespace afus {
namespace {

// Without a camera the lookup gives null. An enabled camera with is_main wins; when there is none,
// an enabled camera without the flag is returned. The second half checks that projecting a point
// and casting a ray back agree.
TEST(CameraQueries, MainCameraAndProjectionOfPoints) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera& other = world.create_object("Other").add_component<Camera>();
    EXPECT_EQ(Camera::main(world), &other);  // the only one
    Object& o = world.create_object("Main");
    o.transform().set_position({0, 1, -10});
    Camera& main = o.add_component<Camera>();
    main.is_main = true;
    EXPECT_EQ(Camera::main(world), &main);
    // is_main stays true here, so this shows that a disabled camera is passed over whatever its
    // flag says.
    main.set_enabled(false);
    EXPECT_EQ(Camera::main(world), &other);
    main.set_enabled(true);

    // The camera stands at (0, 1, -10) and looks along +z, so (0, 1, 0) lands mid-viewport at
    // (0.5, 0.5). The z result is the distance ahead of the camera: 0 - (-10) = 10.
    Vec3 ahead = main.world_to_viewport_point({0, 1, 0});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    Vec3 right = main.world_to_viewport_point({1, 1, 0});
    EXPECT_GT(right.x, 0.5f);
    Vec3 up = main.world_to_viewport_point({0, 2, 0});
    EXPECT_GT(up.y, 0.5f);
    // A ray through a viewport point passes through what that point shows.
    Ray ray = main.viewport_point_to_ray({right.x, right.y});
    // Follows the ray to the plane z = 0, where the projected point lay, so it does not matter
    // where along the ray its origin is. It needs a direction.z other than zero.
    Vec3 hit = ray.origin + ray.direction * ((0 - ray.origin.z) / ray.direction.z);
    EXPECT_NEAR(hit.x, 1, 1e-3f);
    EXPECT_NEAR(hit.y, 1, 1e-3f);
}

TEST(LineRendererPoints, LocalSpaceFollowsTheObjectAndBadIndicesAreIgnored) {
    World world;
    Object& o = world.create_object("Aim");
    o.transform().set_position({2, 0, 0});
    LineRenderer& line = o.add_component<LineRenderer>();
    line.set_position_count(2);
    line.set_position(1, {0, 3, 0});
    {
        LogCapture log;
        // With two positions the valid indices are 0 and 1. Writing to 5 logs one line and stores
        // nothing, so reading it back gives zero.
        line.set_position(5, {9, 9, 9});
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(line.get_position(5), Vec3::zero());
    std::vector<Vec3> world_points;
    line.world_positions(world_points);
    EXPECT_EQ(world_points[1], (Vec3{0, 3, 0}));
    line.use_world_space = false;
    // The call must replace the vector's contents: if it appended, element 1 would still be (0, 3,
    // 0). In local space the object's position is added: (2, 0, 0) + (0, 3, 0) = (2, 3, 0).
    line.world_positions(world_points);
    EXPECT_EQ(world_points[1], (Vec3{2, 3, 0}));
}

TEST(MeshRendererSettings, UnknownMeshIsLoggedOnceAndDrawsNothing) {
    register_render_components();
    World world;
    MeshRenderer& r = world.create_object("Rock").add_component<MeshRenderer>();
    r.set_mesh_name("boulder");
    // Capturing starts after the name is set, so the single line counted comes from the mesh()
    // calls, the second of which fails quietly.
    LogCapture log;
    EXPECT_EQ(r.mesh(), nullptr);
    EXPECT_EQ(r.mesh(), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains_fragment("\"Rock\""));
    EXPECT_TRUE(log.contains_fragment("boulder"));
    r.set_mesh_name("capsule");
    EXPECT_EQ(r.mesh(), builtin_mesh(BuiltinMesh::Capsule));

    // The scene-file view of the same settings.
    const TypeInfo* type = TypeRegistry::instance().find("MeshRenderer");
    ASSERT_NE(type, nullptr);
    void* self = type->self(&r);
    // mesh() has already resolved to the capsule, so setting the field has to make it resolve
    // again, as set_mesh_name does.
    EXPECT_EQ(type->find_field("mesh")->set(self, Value::string("box")), "");
    EXPECT_EQ(r.mesh(), builtin_mesh(BuiltinMesh::Box));
    EXPECT_EQ(type->find_field("shadowCastingMode")->set(self, Value::string("ShadowsOnly")), "");
    EXPECT_TRUE(r.is_shadows_only());
    EXPECT_NE(TypeRegistry::instance().find("ParticleSystem"), nullptr);
    EXPECT_NE(TypeRegistry::instance().find("Light")->find_field("kind"), nullptr);
}

// Records each image it is handed.
class CountingEffect : public CameraImageEffect {
    AFUS_COMPONENT(CountingEffect, CameraImageEffect)
    int calls = 0;
    RenderSize source_size, destination_size;
    // Only its address is compared, to tell an intermediate image from the final target.
    RenderTexture* last_destination = nullptr;
    void on_render_image(RenderTexture& source, RenderTexture& destination, ImageBlit& blit) override {
        ++calls;
        source_size = source.size();
        destination_size = destination.size();
        last_destination = &destination;
        blit.blit(source, destination);  // no GPU: does nothing, and must not fail
    }
};
AFUS_DEFINE_COMPONENT(CountingEffect)

TEST(ImageEffectsHeadless, CalledEachFrameInOrderWithTheTargetsImages) {
    World world;
    Camera& camera = world.create_object("Camera").add_component<Camera>();
    auto& first = camera.object().add_component<CountingEffect>();
    auto& second = camera.object().add_component<CountingEffect>();
    RenderSystem& render = world.system<RenderSystem>();
    for (int i = 0; i < 3; ++i) world.step_frame(1.0f / 60);
    EXPECT_EQ(first.calls, 3);
    EXPECT_EQ(second.calls, 3);
    EXPECT_EQ(first.source_size, render.main_view().size());
    EXPECT_NE(first.last_destination, &render.main_view());  // an intermediate image
    EXPECT_EQ(second.last_destination, &render.main_view());  // the last effect writes the target
    // The count covers the latest frame only; a running total over three frames would be 6.
    EXPECT_EQ(render.stats().image_effects, 2);

    // With second disabled, first becomes the last effect and writes straight to the target, now
    // the texture the camera names. Its source takes that texture's size as well.
    second.set_enabled(false);
    camera.target_texture = "Small";
    render.render_texture("Small").set_size(128, 128);
    world.step_frame(1.0f / 60);
    EXPECT_EQ(first.last_destination, &render.render_texture("Small"));
    EXPECT_EQ(first.source_size, (RenderSize{128, 128}));
    EXPECT_EQ(second.calls, 3);
    camera.set_enabled(false);
    world.step_frame(1.0f / 60);
    EXPECT_EQ(first.calls, 4);
}

}  // namespace
}  // namespace afus

namespace afus {
namespace {

// A scene's atmosphere lights the frames while it is there and leaves the
// world's own environment untouched, so the next scene starts from it.
TEST(SceneAtmosphere, TheFirstEnabledOneLightsTheFrameAndNothingOutlivesIt) {
    World world;
    RenderSystem& render = world.system<RenderSystem>();
    // Copied before an atmosphere exists, so the later comparisons have an untouched value to
    // check against.
    const Color world_fog = render.environment().fog_color;
    Object& air = world.create_object("Air");
    Atmosphere& dusk = air.add_component<Atmosphere>();
    dusk.fog_color = {0.5f, 0.3f, 0.4f, 1};
    dusk.fog_start = 12;
    dusk.fog_end = 40;
    dusk.ambient_sky = {0.4f, 0.3f, 0.5f, 1};
    Atmosphere& second = world.create_object("Second").add_component<Atmosphere>();
    second.fog_start = 99;

    world.step_frame(1.0f / 60);
    EXPECT_FLOAT_EQ(render.frame_environment().fog_start, 12);
    EXPECT_FLOAT_EQ(render.frame_environment().fog_end, 40);
    EXPECT_FLOAT_EQ(render.frame_environment().fog_color.g, 0.3f);
    EXPECT_FLOAT_EQ(render.frame_environment().ambient_sky.b, 0.5f);
    EXPECT_FLOAT_EQ(render.environment().fog_color.g, world_fog.g) << "the world's own is kept";

    dusk.set_enabled(false);
    world.step_frame(1.0f / 60);
    EXPECT_FLOAT_EQ(render.frame_environment().fog_start, 99) << "the next enabled one";

    // Now neither atmosphere applies: one is destroyed, the other is disabled and on an inactive
    // object. The frame must return to the world's own settings instead of keeping the last fog
    // start, 99.
    world.destroy(second.object());
    air.set_active(false);
    world.step_frame(1.0f / 60);
    world.step_frame(1.0f / 60);
    EXPECT_FLOAT_EQ(render.frame_environment().fog_start, render.environment().fog_start);
    EXPECT_FLOAT_EQ(render.frame_environment().fog_color.g, world_fog.g);
}

}  // namespace
}  // namespace afus
