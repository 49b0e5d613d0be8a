// Camera shake and its trigger, the pixelating final image, and the cut-away
// pieces, each on a small hand-built world.
#include <gtest/gtest.h>

#include "camera/camera_effects.h"
#include "camera/cut_aways.h"
#include "camera/register.h"
#include "platform/animation/animation_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"

namespace afus {
namespace {

// At 60 frames a second, 12 frames are 0.2 s and 30 are 0.5 s; the frame counts in the tests below
// come from this.
constexpr float kDt = 1.0f / 60.0f;

void frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.step_frame(kDt);
}

// A shake lasts 0.5 s. After 12 + 20 frames the first one, had it lived on, would be past its end
// at 0.53 s and would have put the camera back, while the second is only 0.33 s old. Another 12
// frames bring the second to 0.53 s, and the camera is back at its exact starting position.
TEST(CameraShake, ANewShakeCancelsTheOldOneAndOnlyTheLastRestores) {
    World world;
    Object& cam = world.create_object("Camera");
    cam.transform().set_local_position({1, 2, 3});
    auto& shake = cam.add_component<CameraShake>();
    frames(world, 1);
    shake.StartShake();
    frames(world, 12);  // 0.2 s
    Vec3 mid = cam.transform().local_position();
    EXPECT_NE(mid, (Vec3{1, 2, 3}));
    // Compared exactly: the shake moves the camera in x and y and leaves its depth alone.
    EXPECT_EQ(mid.z, 3);
    shake.StartShake();
    frames(world, 20);
    EXPECT_NE(cam.transform().local_position(), (Vec3{1, 2, 3}));  // still shaking: 0.5 s from the second start
    frames(world, 12);
    EXPECT_EQ(cam.transform().local_position(), (Vec3{1, 2, 3}));

    world.time().time_scale = 0;  // frozen time: the shake never ends
    shake.StartShake();
    // Two seconds of frames, four times a shake's length, so a shake timed by unscaled time would
    // have ended by now.
    frames(world, 120);
    EXPECT_NE(cam.transform().local_position(), (Vec3{1, 2, 3}));
    world.time().time_scale = 1;
    // Once time runs again, 40 frames (0.67 s) are enough for the waiting shake to finish and
    // restore the position.
    frames(world, 40);
    EXPECT_EQ(cam.transform().local_position(), (Vec3{1, 2, 3}));
}

// Counts the copies and leaves the textures untouched, so default-made ones will do as source and
// destination.
struct NoBlit : ImageBlit {
    int copies = 0;
    void blit(RenderTexture&, RenderTexture&) override { ++copies; }
};

TEST(PixelateCamera, MakesASquarePointFilteredImageAndRemakesItWhenTheSideChanges) {
    World world;
    auto& pixelate = world.create_object("Camera").add_component<PixelateCamera>();
    frames(world, 1);
    ASSERT_TRUE(pixelate.lowResRenderTexture());
    EXPECT_EQ(pixelate.lowResRenderTexture()->width(), 128);
    EXPECT_EQ(pixelate.lowResRenderTexture()->height(), 128);
    EXPECT_EQ(pixelate.lowResRenderTexture()->settings().depth_bits, 0);
    EXPECT_EQ(pixelate.lowResRenderTexture()->settings().filter, TextureFilter::Point);

    RenderTexture source, destination;
    NoBlit blit;
    // Setting the side is not enough by itself; on_render_image compares it with the current image
    // and remakes that at 64 before copying.
    pixelate.pixelResolution = 64;
    pixelate.on_render_image(source, destination, blit);
    EXPECT_EQ(pixelate.lowResRenderTexture()->width(), 64);
    EXPECT_EQ(pixelate.currentResolution, 64);
    EXPECT_EQ(blit.copies, 2);
    // Disabling the component lets go of its image, so the getter gives null afterwards.
    pixelate.set_enabled(false);
    EXPECT_EQ(pixelate.lowResRenderTexture(), nullptr);
}

// "Blend Tree" is the default state and the only one of the two in which the lever responds;
// "sotiIri" exists to put the player outside it.
constexpr const char* kPlayerController = R"({
  "parameters": [ { "name": "X", "type": "float" } ],
  "layers": [ { "defaultState": "Blend Tree", "states": [
    { "name": "Blend Tree", "loop": true, "length": 1.0 }, { "name": "sotiIri", "loop": true, "length": 1.0 } ] } ]
})";
constexpr const char* kLevelController = R"({
  "parameters": [],
  "layers": [ { "defaultState": "0", "states": [
    { "name": "0", "loop": true, "length": 1.0 }, { "name": "1", "loop": true, "length": 1.0 } ] } ]
})";

// Members are built in the order they are declared, so `world` must stay above everything created
// from it, and `lever` above the components added to it. The constructor body then wires up pieces
// that all exist.
struct CutAwayScene {
    CutAwayScene() {
        register_physics_components();
        std::string error;
        player->set_controller(parse_controller(kPlayerController, "player.controller.json", error));
        level->set_controller(parse_controller(kLevelController, "level.controller.json", error));
        // The sequence waits disabled until the switch on the same lever enables it.
        cut.set_enabled(false);
        cut.mainCamera = &main_camera;
        cut.newCamera = &second_camera;
        second_camera.object().set_active(false);
        cut.targetRigidbody = &body;
        // Held still at first, so that its release during the sequence can be seen.
        body.set_is_kinematic(true);
        // The null entry checks that an empty slot in the list is passed over.
        cut.objectsToHide = {&controls, nullptr};
        cut.player = player;
        arm.Player = player;
        arm.pp = level;
        arm.ss1 = &shown;
        shown.set_active(false);
        frames(world, 1);
    }
    LogCapture log;
    World world;
    Animator* player = &world.create_object("Player").add_component<Animator>();
    Animator* level = &world.create_object("Level").add_component<Animator>();
    Object& lever = world.create_object("Lever");
    BoxCollider& box = lever.add_component<BoxCollider>();
    CameraAndKinematicWithList& cut = lever.add_component<CameraAndKinematicWithList>();
    gfgfgfg& arm = lever.add_component<gfgfgfg>();
    Camera& main_camera = world.create_object("Main").add_component<Camera>();
    Camera& second_camera = world.create_object("Second").add_component<Camera>();
    RigidBody& body = world.create_object("Rock").add_component<RigidBody>();
    Object& controls = world.create_object("Controls");
    Object& shown = world.create_object("Shown");
};

// The message reaches the lever's switch, which turns the sequence on, disables the box and shows
// its object. The frame counts add up to just past each step: 2 + 121 = 123 (2.05 s) for the
// camera change, 243 (4.05 s) for the rock, 305 (5.08 s) for the return.
TEST(CutAway, TheHandButtonArmsItAndItRunsOnceForFiveSeconds) {
    CutAwayScene s;
    s.world.send_message_upwards(s.lever, "Afus");
    EXPECT_TRUE(s.cut.enabled());
    EXPECT_TRUE(s.cut.startSequence);
    EXPECT_FALSE(s.box.enabled());
    EXPECT_TRUE(s.shown.active_self());
    frames(s.world, 2);
    EXPECT_EQ(s.level->current_state_name(), "1");
    EXPECT_FALSE(s.controls.active_self());
    EXPECT_TRUE(s.log.contains("إخفاء: Controls"));
    frames(s.world, 121);  // 2 s in
    EXPECT_FALSE(s.main_camera.enabled());
    EXPECT_TRUE(s.second_camera.object().active_self());
    frames(s.world, 120);  // 4 s: the rock falls
    EXPECT_FALSE(s.body.is_kinematic());
    frames(s.world, 62);  // 5 s: back
    EXPECT_TRUE(s.main_camera.enabled());
    EXPECT_FALSE(s.second_camera.object().active_self());
    EXPECT_TRUE(s.controls.active_self());
    EXPECT_TRUE(s.log.contains("إظهار: Controls"));
    EXPECT_FALSE(s.cut.enabled());
    // Both components end up disabled, which is what keeps the sequence to a single run.
    EXPECT_FALSE(s.arm.enabled());
    EXPECT_FALSE(s.cut.startSequence);
}

TEST(CutAway, OutsideBlendTreeTheSwitchIgnoresTheButtonAndWithoutASecondCameraTheListHidesAgain) {
    CutAwayScene s;
    s.player->play("sotiIri");
    frames(s.world, 1);
    // Called directly while the player is in "sotiIri", so the switch must leave the sequence off.
    s.arm.Afus();
    EXPECT_FALSE(s.cut.enabled());

    s.cut.newCamera = nullptr;
    s.cut.set_enabled(true);
    // Starts the sequence without going through the switch, which would still refuse. 305 frames
    // take it just past its 5 s.
    s.cut.Afus();
    frames(s.world, 5 * 60 + 5);
    EXPECT_TRUE(s.cut.enabled());
    EXPECT_FALSE(s.controls.active_self());  // shown in the last step, hidden again next late frame
}

TEST(CameraToggle, ShowsTheCameraForFourSecondsThenTheReveal) {
    World world;
    Object& cam = world.create_object("Cam");
    Object& reveal = world.create_object("Reveal");
    Object& music = world.create_object("Music");
    cam.set_active(false);
    reveal.set_active(false);
    auto& toggle = world.create_object("Toggle").add_component<CameraToggle>();
    toggle.cameraObject = &cam;
    toggle.objectToShow = &reveal;
    toggle.music = &music;
    frames(world, 1);
    toggle.ShowCamera();
    EXPECT_TRUE(cam.active_self());
    // 239 frames are 3.98 s, just short of the four seconds; the 2 after them make 241, or 4.02 s.
    // The margin of a frame on each side keeps rounding in the summed time from deciding the
    // result.
    frames(world, 239);
    EXPECT_TRUE(cam.active_self());
    frames(world, 2);
    EXPECT_FALSE(cam.active_self());
    EXPECT_FALSE(music.active_self());
    EXPECT_TRUE(reveal.active_self());
}

}  // namespace
}  // namespace afus
