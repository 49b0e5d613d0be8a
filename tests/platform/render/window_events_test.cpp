// The window front end's events: SDL's keyboard, mouse, finger and focus
// events reach the input module (pixels, y from the bottom) and the audio
// output, and closing the window ends the frame loop.
#include <SDL.h>

#include "gl_fixture.h"
#include "platform/audio/audio_engine.h"
#include "platform/input/input_system.h"

namespace afus::render_test {
namespace {

// The window is opened by each test and not in a set-up step, so that a machine without an OpenGL
// context skips the test with a reason instead of failing it.
class WindowEventsTest : public GlTest {
protected:
    // Returns false when no window could be opened. skip_reason_ is filled in either way and means
    // something only after false.
    bool open_with_audio() {
        WindowSettings s;
        s.width = 320;
        s.height = 180;
        s.hidden = true;
        s.offscreen = true;
        s.resizable = false;
        s.vsync_from_time = false;
        s.audio = &audio_;
        s.on_focus_changed = [this](bool focus) { focus_calls_.push_back(focus); };
        std::string error;
        window_ = GameWindow::open(world_, s, error);
        skip_reason_ = "no OpenGL context for window tests: " + error;
        return static_cast<bool>(window_);
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on an error, hence the exact comparison. The event waits in SDL's queue until the
    // window next polls.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Expects the loop to go on, so it cannot be used for a frame that should end it.
    void frame() { ASSERT_TRUE(window_->run_frame_fixed(1.0f / 60.0f)); }

    AudioEngine audio_{AudioOutput::Headless};
    std::vector<bool> focus_calls_;
};

TEST_F(WindowEventsTest, KeysMouseAndFingersBecomeInput) {
    if (!open_with_audio()) GTEST_SKIP() << skip_reason_;
    InputSystem& input = world_.system<InputSystem>();
    EXPECT_EQ(input.screen_size(), (Vec2{320, 180}));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    push(key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;  // from the top in SDL
    push(click);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 987654321;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    push(finger);
    frame();
    EXPECT_TRUE(input.key_pressed(Key::A));
    EXPECT_TRUE(input.mouse_button_pressed(0));
    // Pixel rows are flipped within a height of 180: row 20 from the top is 180 - 1 - 20 = 159
    // from the bottom.
    EXPECT_EQ(input.mouse_position(), (Vec2{10, 159}));
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).finger_id, 0);  // SDL's large ids become small ones
    // Finger positions are fractions of the window, so no row is subtracted: 0.5 * 320 = 160 and
    // (1 - 0.25) * 180 = 135.
    EXPECT_EQ(input.touch(0).position, (Vec2{160, 135}));

    // Auto-repeated key-downs are not new presses.
    key.key.repeat = 1;
    // No key-up was sent in between, so the key must still be held while its press belongs to the
    // earlier frame alone.
    push(key);
    frame();
    EXPECT_TRUE(input.key_held(Key::A));
    EXPECT_FALSE(input.key_pressed(Key::A));
}

TEST_F(WindowEventsTest, LosingTheFocusPausesAudioAndReleasesInput) {
    if (!open_with_audio()) GTEST_SKIP() << skip_reason_;
    InputSystem& input = world_.system<InputSystem>();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    push(key);
    frame();
    ASSERT_TRUE(input.key_held(Key::Space));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    frame();
    EXPECT_TRUE(audio_.mixer().paused());
    // No key-up was pushed for Space; the release has to come from the focus loss itself.
    EXPECT_FALSE(input.key_held(Key::Space));
    EXPECT_FALSE(window_->has_focus());
    EXPECT_FLOAT_EQ(world_.time().time_scale, 1);  // the game's time is the game's business

    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    frame();
    EXPECT_FALSE(audio_.mixer().paused());
    // Exactly one call for each change, in order.
    EXPECT_EQ(focus_calls_, (std::vector<bool>{false, true}));
}

TEST_F(WindowEventsTest, ClosingTheWindowOrQuittingEndsTheLoop) {
    if (!open_with_audio()) GTEST_SKIP() << skip_reason_;
    frame();
    // The loop can end in two ways: a quit asked for by the world shows in the frame's result, and
    // SDL's own quit event shows in the result of poll_events.
    world_.request_quit();
    EXPECT_FALSE(window_->run_frame_fixed(1.0f / 60.0f));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(window_->poll_events());
}

}  // namespace
}  // namespace afus::render_test
