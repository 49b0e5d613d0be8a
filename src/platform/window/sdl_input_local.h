// SDL event codes to the input module's names and numbers. Private to the
// window module (SDL types appear here).
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>

namespace afus {

// "Space", "A".."Z", "0".."9", arrows, shifts, "Escape", "Return", "Tab",
// "F1".."F12"; nothing for keys the game does not read.
std::optional<std::string_view> key_name_for_scancode(SDL_Scancode code);
// 0 south, 1 east, 2 west, 3 north, 4/5 shoulders, 6 back, 7 start, 8/9
// stick presses, 10..13 d-pad up, down, left, right, 14 guide, 15 misc,
// 16..19 paddles; -1 for anything else.
int gamepad_button_number(SDL_GameControllerButton button);
// Left mouse 0, right 1, middle 2; -1 for others.
int mouse_button_number(Uint8 sdl_button);

}  // namespace afus
