// The window front end's pure parts: frame pacing and SDL codes to input names.
#include <gtest/gtest.h>

#include "platform/window/frame_pacing.h"
#include "platform/window/sdl_input_local.h"

namespace afus {
namespace {

TEST(FramePacingRules, VsyncCountWinsElseTheTargetRateCaps) {
    struct Case { int rate, vsync; FramePacing expected; };
    const Case cases[] = {
        {-1, 1, {1, 0}},          // the default: every refresh
        {90, 1, {1, 0}},          // vertical sync ignores the target rate
        {30, 2, {2, 0}},
        {60, 9, {4, 0}},          // no driver skips more than a few refreshes
        {90, 0, {0, 1.0 / 90}},   // the game's own setting: no vsync, 90 per second
        {-1, 0, {0, 0}},          // as fast as it goes
        {0, 0, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(frame_pacing(c.rate, c.vsync), c.expected) << c.rate << "/" << c.vsync;
}

TEST(SdlInputNames, KeysButtonsAndMouseButtonsMapToTheInputModulesNames) {
    struct Key { SDL_Scancode code; const char* name; };
    const Key keys[] = {{SDL_SCANCODE_A, "A"},         {SDL_SCANCODE_Z, "Z"},         {SDL_SCANCODE_1, "1"},
                        {SDL_SCANCODE_0, "0"},         {SDL_SCANCODE_F12, "F12"},     {SDL_SCANCODE_SPACE, "Space"},
                        {SDL_SCANCODE_KP_ENTER, "Return"}, {SDL_SCANCODE_RSHIFT, "RightShift"},
                        {SDL_SCANCODE_DOWN, "Down"},   {SDL_SCANCODE_ESCAPE, "Escape"}};
    for (const Key& k : keys) {
        auto name = key_name_for_scancode(k.code);
        ASSERT_TRUE(name.has_value()) << k.name;
        EXPECT_EQ(*name, k.name);
    }
    EXPECT_FALSE(key_name_for_scancode(SDL_SCANCODE_CAPSLOCK).has_value());

    EXPECT_EQ(gamepad_button_number(SDL_CONTROLLER_BUTTON_A), 0);
    EXPECT_EQ(gamepad_button_number(SDL_CONTROLLER_BUTTON_Y), 3);
    EXPECT_EQ(gamepad_button_number(SDL_CONTROLLER_BUTTON_START), 7);
    EXPECT_EQ(gamepad_button_number(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 13);
    EXPECT_EQ(gamepad_button_number(SDL_CONTROLLER_BUTTON_INVALID), -1);
    EXPECT_EQ(mouse_button_number(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(mouse_button_number(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(mouse_button_number(SDL_BUTTON_X1), -1);
}

}  // namespace
}  // namespace afus
