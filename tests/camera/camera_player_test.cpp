// The camera rig: orbit target limits, the idle-look reset, the mesh check,
// the wall check, zoom and shoulders, the follow speeds, and start.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string_view>

#include "camera/camera_player.h"
#include "camera/register.h"
#include "platform/animation/animator.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_manager.h"
#include "player/other_script.h"

namespace afus {
namespace {

// A player tagged "Player" facing +x with a skinned body (and a skinned arm one
// level deeper) and an unskinned sword; the rig at the player's position, its
// pivot one metre up (so the pivot sits where the mesh check measures from),
// the main camera under the pivot at the right-shoulder offset.
class CameraRig : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr Vec3 kPlayerStart{0, 1, -0.98f};
    static constexpr Vec3 kShoulder{0, 0, -3};

    LogCapture log;
    World world;
    Object& player = world.create_object("Player");
    Animator& animator = player.add_component<Animator>();
    Object& body = world.create_object("Body", &player);
    Object& arm = world.create_object("Arm", &body);
    Object& sword = world.create_object("Sword", &player);
    Object& rig = world.create_object("Rig");
    Object& pivot = world.create_object("Pivot", &rig);
    Object& camera_object = world.create_object("Main Camera", &pivot);
    Camera& camera = camera_object.add_component<Camera>();
    CameraPlayer& cam = rig.add_component<CameraPlayer>();

    void SetUp() override {
        register_camera_components();
        set_content_root(AFUS_CONTENT_DIR);
        ASSERT_TRUE(animator.set_controller_path("animators/player.controller.json"));
        player.set_tag("Player");
        player.transform().set_position(kPlayerStart);
        player.transform().set_euler_angles({0, 90, 0});
        for (Object* o : {&body, &arm, &sword}) o->add_component<MeshRenderer>().skinned = (o != &sword);

        rig.transform().set_position(kPlayerStart);
        pivot.transform().set_local_position({0, 1, 0});
        camera.is_main = true;
        camera.field_of_view = 70;
        set_shoulder(kShoulder);

        cam.target = &player;
        cam.Player = &player;
        cam.playerrrr = &animator;
    }

    // The right-shoulder offset, with the camera already there.
    void set_shoulder(Vec3 offset) {
        cam.cameraSettings.Normal = offset;
        cam.cameraSettings.camPositionOffsetRight = offset;
        camera_object.transform().set_local_position(offset);
    }
    void look(float h, float v) {
        world.system<InputSystem>().set_virtual_axis("Horizontal1", h);
        world.system<InputSystem>().set_virtual_axis("Vertical1", v);
    }
    void run(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step_frame(kFrame);
    }
    bool renderer_enabled(Object& o) { return o.get_component<MeshRenderer>()->enabled(); }
    float camera_distance_from_pivot() {
        return distance(camera_object.transform().position(), pivot.transform().position());
    }
};

// ---------------------------------------------------------------- orbit

TEST_F(CameraRig, OrbitTargetYawWrapsAndPitchClampsToTheDefaultLimits) {
    struct Case {
        float x_in, y_in, x_out, y_out;
    };
    const Case cases[] = {{725, 0, 5, 0}, {-10, 0, 350, 0}, {0, -50, 0, -30}, {0, 80, 0, 70}, {360, 20, 0, 20}};
    run();
    for (const Case& c : cases) {
        cam.Ee = 2;  // past the idle reset
        cam.newX = c.x_in;
        cam.newY = c.y_in;
        run();
        EXPECT_NEAR(cam.newX, c.x_out, 1e-4f) << c.x_in;
        EXPECT_NEAR(cam.newY, c.y_out, 1e-4f) << c.y_in;
    }
}

TEST_F(CameraRig, PivotSlerpsTowardsTheTargetAndMosadesOnlyStopsTheLookInput) {
    run();  // the first idle frame sets the target to the player's facing: yaw 90
    EXPECT_NEAR(cam.newX, 90, 1e-3f);
    Quat before = pivot.transform().local_rotation();
    run();
    Quat expected = slerp(before, Quat::from_euler(0, 90, 0), kFrame * 5);
    EXPECT_NEAR(angle_between(pivot.transform().local_rotation(), expected), 0, 0.01f);

    // Look input turns the target by the sensitivities; pushing up lowers the pitch.
    look(0.5f, 0.5f);
    run(5);
    const InputSystem& input = world.system<InputSystem>();
    float x = cam.newX, y = cam.newY;
    run();
    EXPECT_GT(input.axis("Vertical1"), 0);
    EXPECT_NEAR(cam.newX, x + 5 * input.axis("Horizontal1"), 1e-4f);
    EXPECT_NEAR(cam.newY, y - 5 * input.axis("Vertical1"), 1e-4f);

    cam.newX = 90;
    cam.newY = 0;
    cam.Mosades = true;
    look(1, 1);
    run(10);
    EXPECT_TRUE(cam.Eyes);
    EXPECT_NEAR(cam.newX, 90, 1e-3f);
    EXPECT_NEAR(cam.newY, 0, 1e-3f);
    float left = angle_between(pivot.transform().local_rotation(), Quat::from_euler(0, 90, 0));
    run(60);
    EXPECT_LT(angle_between(pivot.transform().local_rotation(), Quat::from_euler(0, 90, 0)), left);
}

TEST_F(CameraRig, IdleLookResetsTheOrbitTargetOncePerIdlePeriod) {
    run();
    EXPECT_EQ(cam.Ee, 1);
    EXPECT_NEAR(cam.newX, 90, 1e-3f);  // the player's own yaw
    EXPECT_NEAR(cam.newY, 0, 1e-3f);

    cam.newX = 45;
    run(5);
    EXPECT_EQ(cam.Ee, 6);
    EXPECT_NEAR(cam.newX, 45, 1e-4f);  // no second reset while idle

    // A purely sideways swipe keeps Eyes and Ee, yet still turns the target.
    look(1, 0);
    run(3);
    EXPECT_EQ(cam.Ee, 6);
    EXPECT_FALSE(cam.Eyes);
    EXPECT_GT(cam.newX, 45);

    look(1, 1);
    run();
    EXPECT_EQ(cam.Ee, 0);
    EXPECT_TRUE(cam.Eyes);
    look(1, 0);
    run();
    EXPECT_EQ(cam.Ee, 0);
    EXPECT_TRUE(cam.Eyes);

    cam.newX = 200;
    look(0, 0);
    run();
    EXPECT_EQ(cam.Ee, 1);
    EXPECT_FALSE(cam.Eyes);
    EXPECT_NEAR(cam.newX, 90, 1e-3f);  // reset again on the new idle period

    // The counter stops at its top instead of wrapping round to another reset.
    cam.Ee = INT_MAX;
    cam.newX = 10;
    run();
    EXPECT_EQ(cam.Ee, INT_MAX);
    EXPECT_NEAR(cam.newX, 10, 1e-4f);
}

// Keys (J/L, I/K) and a stick pushed straight sideways give one look axis.
// Keyed on the device: their look counts as looking, so letting go swings the
// view back; the on-screen look control keeps the both-axes rule.
TEST_F(CameraRig, KeyboardAndGamepadLookReturnsTheViewOnReleaseAndTouchKeepsItsRule) {
    struct Case {
        const char* name;
        std::function<void(InputSystem&, bool)> hold;  // sideways look on or off
        bool returns;
    };
    const Case cases[] = {
        {"L key", [](InputSystem& i, bool on) { i.feed_key("L", on); }, true},
        {"right stick", [](InputSystem& i, bool on) { i.feed_gamepad_axis(GamepadAxis::RightX, on ? 1.0f : 0.0f); },
         true},
        {"on-screen look control", [](InputSystem& i, bool on) { i.set_on_screen_axis("Horizontal1", on ? 1.0f : 0.0f); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam.newX = 90;
        cam.Ee = 5;  // long idle: the reset of this period is past
        InputSystem& input = world.system<InputSystem>();
        c.hold(input, true);
        run(20);
        EXPECT_GT(cam.newX, 100) << "the look turns the orbit either way";
        EXPECT_EQ(cam.Eyes, c.returns);
        c.hold(input, false);
        run();
        if (c.returns) {
            EXPECT_EQ(cam.Ee, 1);
            EXPECT_NEAR(cam.newX, 90, 1e-3f) << "back to the player's own yaw";
            run(120);
            EXPECT_LT(angle_between(pivot.transform().local_rotation(), Quat::from_euler(0, 90, 0)), 0.5f);
        } else {
            EXPECT_EQ(cam.Ee, 6) << "a sideways-only swipe leaves the idle counter alone";
            EXPECT_GT(cam.newX, 100);
        }
    }
}

// ---------------------------------------------------------------- mesh check

TEST_F(CameraRig, MeshCheckHidesTheSkinnedBodyCloseUpAndShowsItAgain) {
    struct Case {
        float distance;  // camera to the point one metre above the player
        bool shown;
    };
    const Case cases[] = {{0.4f, false}, {0.6f, true}, {0.45f, false}, {2.0f, true}};
    for (const Case& c : cases) {
        set_shoulder({0, 0, -c.distance});
        run();
        EXPECT_NEAR(distance(camera_object.transform().position(), player.transform().position() + Vec3::up()),
                    c.distance, 1e-4f);
        EXPECT_EQ(renderer_enabled(body), c.shown) << c.distance;
        EXPECT_EQ(renderer_enabled(arm), c.shown) << c.distance;
        EXPECT_TRUE(renderer_enabled(sword)) << "not skinned: never hidden";
    }
}

// ---------------------------------------------------------------- wall check

TEST_F(CameraRig, WallCheckPullsTheCameraInBeforeAWallInItsLayers) {
    struct Case {
        const char* what;
        float face;        // metres from the pivot to the wall's near face, behind it
        int wall_layer;
        int mask_layer;
        float expected;    // camera distance from the pivot after one frame
    };
    const Case cases[] = {
        {"wall in the mask", 1.5f, 9, 9, 1.4f},     // the sphere's centre stops one radius short
        {"wall in another layer", 1.5f, 9, 10, 3.0f},
        {"wall beyond the offset", 3.5f, 9, 9, 3.0f},
    };
    player.transform().set_euler_angles({0, 0, 0});  // the orbit stays put: the camera keeps straight back
    for (const Case& c : cases) {
        Object& wall = world.create_object("Wall");
        wall.set_layer(c.wall_layer);
        Vec3 p = pivot.transform().position();
        wall.transform().set_position({p.x, p.y, p.z - c.face - 0.25f});
        wall.add_component<BoxCollider>().set_size({4, 4, 0.5f});
        cam.wallLayers = LayerMask::only(c.mask_layer);
        set_shoulder(kShoulder);
        run();
        EXPECT_NEAR(camera_distance_from_pivot(), c.expected, 0.01f) << c.what;
        world.destroy(wall);
        run();
    }
}

TEST_F(CameraRig, WallHitPlacesTheCameraAtOnceAndItEasesBackOut) {
    player.transform().set_euler_angles({0, 0, 0});
    Object& wall = world.create_object("Wall");
    wall.set_layer(9);
    Vec3 p = pivot.transform().position();
    wall.transform().set_position({p.x, p.y, p.z - 1.75f});
    BoxCollider& box = wall.add_component<BoxCollider>();
    box.set_size({4, 4, 0.5f});
    cam.wallLayers = LayerMask::only(9);
    run(3);
    EXPECT_NEAR(camera_distance_from_pivot(), 1.4f, 0.01f);

    box.set_enabled(false);
    run();
    // One shoulder-offset step at the locomotion follow speed: no jump back.
    float expected = 1.4f + (3.0f - 1.4f) * kFrame * 2.5f;
    EXPECT_NEAR(camera_distance_from_pivot(), expected, 0.01f);
    run(240);
    EXPECT_NEAR(camera_distance_from_pivot(), 3.0f, 0.01f);
}

// ---------------------------------------------------------------- zoom, shoulders

TEST_F(CameraRig, ZoomTakesOneBlendStepPerCall) {
    Object& ui_object = world.create_object("UI Camera");
    Camera& ui = ui_object.add_component<Camera>();
    cam.cameraSettings.UICamera = &ui;
    run();  // start finds the main camera; the frame time is now one frame

    cam.Zoom(true);
    EXPECT_NEAR(camera.field_of_view, 70 + (30 - 70) * kFrame * 3, 1e-4f);
    EXPECT_FLOAT_EQ(ui.field_of_view, camera.field_of_view);
    float one = camera.field_of_view;
    cam.Zoom(true);
    EXPECT_NEAR(camera.field_of_view, one + (30 - one) * kFrame * 3, 1e-4f);

    for (int i = 0; i < 300; ++i) {
        cam.Zoom(true);
        run();
    }
    EXPECT_NEAR(camera.field_of_view, 30, 0.01f);
    cam.Zoom(false);
    EXPECT_NEAR(camera.field_of_view, 30 + (70 - 30) * kFrame * 3, 1e-3f);

    // Through the method registry, as a scene button or a scenario calls it.
    float before = camera.field_of_view;
    EXPECT_TRUE(cam.call_method("Zoom", Value::boolean(true)));
    EXPECT_LT(camera.field_of_view, before);

    cam.set_main_camera(nullptr);
    before = ui.field_of_view;
    cam.Zoom(true);  // no main camera: nothing happens
    EXPECT_FLOAT_EQ(ui.field_of_view, before);
}

TEST_F(CameraRig, SwitchShouldersTwiceReturnsAndTheCameraEasesToTheOffsetInUse) {
    const Vec3 right{0.5f, 0, -3}, akno{-0.5f, 0.2f, -2}, normal{-0.7f, 0, -2.5f};
    set_shoulder(right);
    cam.cameraSettings.ShootingAkno = akno;
    cam.cameraSettings.ShootingNormal = normal;
    player.transform().set_euler_angles({0, 0, 0});
    run();
    EXPECT_EQ(cam.shoulder, CameraPlayer::Shoulder::Right);

    cam.SwitchShoulders();
    EXPECT_EQ(cam.shoulder, CameraPlayer::Shoulder::Left);
    cam.AknoShoot();
    run(300);
    EXPECT_NEAR(distance(camera_object.transform().local_position(), akno), 0, 1e-3f);
    cam.NormalShoot();
    EXPECT_TRUE(cam.shoulder_offset() == normal);

    cam.SwitchShoulders();
    EXPECT_EQ(cam.shoulder, CameraPlayer::Shoulder::Right);
    run(300);
    EXPECT_NEAR(distance(camera_object.transform().local_position(), right), 0, 1e-3f);

    // A passage writes only Normal; the right shoulder picks it up on the next late frame.
    const Vec3 passage{0, -3.3f, 0};
    cam.cameraSettings.Normal = passage;
    run(300);
    EXPECT_NEAR(distance(camera_object.transform().local_position(), passage), 0, 1e-3f);
}

TEST_F(CameraRig, MosadesEntryPointsBothClearTheFlagAndOffTakesOneOffsetStep) {
    run();
    camera_object.transform().set_local_position({0, 0, -1});
    cam.Mosades = true;
    cam.mosadesOn();
    EXPECT_FALSE(cam.Mosades);
    EXPECT_NEAR(camera_object.transform().local_position().z, -1, 1e-6f);

    cam.Mosades = true;
    cam.mosadesOff();
    EXPECT_FALSE(cam.Mosades);
    EXPECT_NEAR(camera_object.transform().local_position().z, -1 + (-3 + 1) * kFrame * 2.5f, 1e-4f);
    cam.SOB();
    cam.Ayi();  // bound by scenes; they do nothing
}

// ---------------------------------------------------------------- follow

TEST_F(CameraRig, FollowSpeedComesFromThePlayerStateAndIsKeptInOthers) {
    struct Case {
        const char* state;
        float speed;
    };
    const Case cases[] = {{"Blend Tree", 2.5f}, {"debo", 19}, {"sotiIri", 19},
                          {"agheliAmathe", 0},  {"sotiIri", 0}, {"Blend Tree", 2.5f}};
    for (const Case& c : cases) {
        // "debo" (reaching up) lasts only while the reach probe sees something and the stick is up.
        bool reach = std::string_view(c.state) == "debo";
        animator.set_bool("Achhe", reach);
        animator.set_float("up", reach ? -1.0f : 0.0f);
        animator.play(c.state);
        Vec3 start = player.transform().position() + Vec3{-1, 0.5f, 0};
        rig.transform().set_position(start);
        run();
        ASSERT_TRUE(animator.is_in_state(c.state));
        EXPECT_FLOAT_EQ(cam.movement.movementLerpSpeed, c.speed) << c.state;
        Vec3 expected = lerp(start, player.transform().position(), kFrame * c.speed);
        EXPECT_NEAR(distance(rig.transform().position(), expected), 0, 1e-4f) << c.state;
    }
}

TEST_F(CameraRig, WithoutATargetTheRigFindsThePlayerByTagOnlyWhenAllowed) {
    cam.target = {};
    Vec3 start{5, 5, 5};
    rig.transform().set_position(start);
    run(3);
    EXPECT_FALSE(cam.target);
    EXPECT_TRUE(rig.transform().position() == start);
    EXPECT_TRUE(renderer_enabled(body));  // no target: no mesh check either

    cam.autoTargetPlayer = true;
    run();
    EXPECT_EQ(cam.target.get(), &player);
    EXPECT_TRUE(rig.transform().position() == start);  // found this late frame, follows from the next
    run();
    EXPECT_FALSE(rig.transform().position() == start);
}

TEST_F(CameraRig, DestroyedTargetLeavesTheRigWhereItIs) {
    run();
    Vec3 at = rig.transform().position();
    world.destroy(player);
    run(3);
    EXPECT_FALSE(cam.target);
    EXPECT_TRUE(rig.transform().position() == at);
}

// ---------------------------------------------------------------- start

TEST_F(CameraRig, StartFindsTheMainCameraAndPivotAndCopiesAknoCam) {
    Object& holder = world.create_object("Holder");
    cam.otherScript = &holder.add_component<OtherScript>();
    run();
    EXPECT_EQ(cam.main_camera().get(), &camera);
    EXPECT_EQ(cam.pivot().get(), &pivot);
    EXPECT_TRUE(cam.cameraSettings.AknoCam == Vec3(1, 2, 3));
    EXPECT_TRUE(log.contains("AknoCam تم استلامه من سكربت آخر: (1.00, 2.00, 3.00)"));
}

TEST_F(CameraRig, WithoutPivotOrCameraTheStepsThatNeedThemAreSkipped) {
    cam.otherScript = {};
    world.destroy(camera_object);
    run();
    EXPECT_FALSE(cam.main_camera());
    EXPECT_EQ(cam.pivot().get(), &pivot);
    cam.Zoom(true);
    cam.mosadesOff();
    world.destroy(pivot);
    run(3);
    EXPECT_FALSE(cam.pivot());
    EXPECT_TRUE(log.lines().empty());
}

TEST(CameraPlayerScene, ARigWrittenInASceneFileLoadsAndStarts) {
    register_camera_components();
    // Run alone, nothing else has named these types yet.
    register_component<OtherScript>();
    register_component<Animator>();
    register_component<Camera>();
    register_component<MeshRenderer>();
    set_content_root(AFUS_CONTENT_DIR);
    LogCapture log;
    World world;
    ASSERT_EQ(world.system<SceneManager>().load_now(AFUS_TEST_DATA_DIR "/camera/scenes/rig.scene.json"), "");
    Object* rig = world.find_by_scene_id("rig");
    ASSERT_TRUE(rig);
    auto* cam = rig->get_component<CameraPlayer>();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->shoulder, CameraPlayer::Shoulder::Left);
    EXPECT_EQ(cam->wallLayers.bits, 1 << 9);
    EXPECT_FLOAT_EQ(cam->cameraSettings.maxAngle, 60);
    EXPECT_FLOAT_EQ(cam->cameraSettings.minAngle, -30);  // unnamed: the code default
    EXPECT_FLOAT_EQ(cam->movement.movementLerpSpeed, 3);
    EXPECT_EQ(cam->cameraSettings.UICamera.get(), world.find_by_scene_id("ui")->get_component<Camera>());
    EXPECT_EQ(cam->playerrrr.get(), world.find_by_scene_id("player")->get_component<Animator>());

    world.step_frame(1.0f / 60.0f);
    EXPECT_EQ(cam->main_camera().get(), world.find_by_scene_id("cam")->get_component<Camera>());
    EXPECT_EQ(cam->pivot().get(), world.find_by_scene_id("pivot"));
    EXPECT_TRUE(log.contains("AknoCam تم استلامه من سكربت آخر: (0.50, 1.25, -2.00)"));
    EXPECT_TRUE(cam->call_method("Zoom", Value::boolean(true)));
    EXPECT_LT(world.find_by_scene_id("ui")->get_component<Camera>()->field_of_view, 70);
}

TEST(CameraPlayerFields, SceneNames) {
    register_camera_components();
    const TypeInfo* t = TypeRegistry::instance().find("CameraPlayer");
    ASSERT_TRUE(t);
    for (const char* m : {"Zoom", "SwitchShoulders", "mosadesOn", "mosadesOff", "NormalShoot", "AknoShoot", "SOB", "Ayi"})
        EXPECT_TRUE(t->find_method(m)) << m;
    EXPECT_EQ(t->find_method("Zoom")->arg, ArgKind::Bool);

    CameraPlayer c;
    for (const char* name : {"autoTargetPlayer", "Mosades", "shoulder", "newX", "newY", "Eyes", "Ee", "wallLayers",
                             "otherScript", "target", "mainCamera", "pivot", "Player", "playerrrr"})
        EXPECT_TRUE(t->find_field(name)) << name;
    Value group = t->find_field("cameraSettings")->get(&c);
    for (const char* name : {"mouseXSensitivity", "mouseYSensitivity", "minAngle", "maxAngle", "rotationSpeed",
                             "maxCheckDist", "fieldOfView", "zoomFieldOfView", "zoomSpeed", "hideMeshWhenDistance",
                             "Normal", "AknoCam", "camPositionOffsetLeft", "camPositionOffsetRight", "ShootingNormal",
                             "ShootingAkno", "UICamera"})
        EXPECT_TRUE(group.find(name)) << name;
    EXPECT_TRUE(t->find_field("movement")->get(&c).find("movementLerpSpeed"));

    // Scene values by name, the shoulder by its enumeration name.
    EXPECT_EQ(t->find_field("shoulder")->set(&c, Value::string("Left")), "");
    EXPECT_EQ(c.shoulder, CameraPlayer::Shoulder::Left);
}

}  // namespace
}  // namespace afus
