// The probes as a scene file places them: every type and field by its scene
// name, and the hand button's click travelling to the object in reach.
#include "context/ray_cast_afus.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/core/content.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "player/register.h"
#include "probes_fixture.h"

namespace afus::test {
namespace {

TEST(ProbesSceneWiring, HandButtonClickReachesTheRockInFront) {
    LogCapture log;
    // Registration comes before the load because the scene file names its component types as text,
    // and a name can only be resolved once its type is known.
    register_ui_components();
    register_input_components();
    register_physics_components();
    register_animation_components();
    register_audio_components();
    register_player_components();
    register_context_components();
    set_content_root(AFUS_CONTENT_DIR);
    World world;
    auto& input = world.system<InputSystem>();
    // Input and UI get the same size, so the pointer at (400, 300) is the screen centre for both.
    // With different sizes the click could miss the button.
    input.set_screen_size({800, 600});
    world.system<UiSystem>().set_screen_size({800, 600});
    const std::string error = world.system<SceneManager>().load_now(AFUS_TEST_DATA_DIR "/context/data/probes_wiring.scene.json");
    ASSERT_EQ(error, "");
    // The probe needs frames to find the rock and tint the button before anything is pressed.
    for (int i = 0; i < 3; ++i) world.step_frame(1.0f / 60);

    Object* hand = world.find_by_scene_id("hand");
    Object* marker = world.find_by_scene_id("marker");
    Object* player = world.find_by_scene_id("player");
    ASSERT_TRUE(hand && marker && player);
    EXPECT_EQ(hand->get_component<Image>()->color, Color(1, 0.8f, 0, 1)) << "the rock is in reach";
    EXPECT_TRUE(marker->active_self());

    input.feed_pointer_move({400, 300});
    input.feed_mouse_button(0, true, {400, 300});
    // Press and release are both fed before the next frame, so the whole click has to come out of
    // the queued events.
    input.feed_mouse_button(0, false, {400, 300});
    for (int i = 0; i < 6; ++i) world.step_frame(1.0f / 60);

    EXPECT_FALSE(marker->active_self());
    EXPECT_EQ(current_animator_state(*player), "GhagarrrKan");
    EXPECT_FALSE(world.find_by_scene_id("hands")->get_component<RayCastAfus>()->ac);
    // The fragment leaves out the first letter so that it matches both "Error" and "error".
    EXPECT_FALSE(log.contains_fragment("rror")) << "nothing in the wiring complains";
}

}  // namespace
}  // namespace afus::test
