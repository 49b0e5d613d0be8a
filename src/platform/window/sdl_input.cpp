/*
 * Translates SDL's key, gamepad and mouse button codes into the names and numbers the input module
 * uses. The three functions are plain lookups without state; a code outside their tables gives
 * nullopt or -1, which the window's event handlers take as a sign to drop the event.
 */
#include "platform/window/sdl_input_local.h"

namespace afus {

std::optional<std::string_view> key_name_for_scancode(SDL_Scancode code) {
    // Static tables of literals, so the returned views stay valid for the whole run.
    static constexpr std::string_view kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                      "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                      "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // SDL orders the digit row 1..9 then 0.
    static constexpr std::string_view kDigits[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    static constexpr std::string_view kFunction[12] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                       "F7", "F8", "F9", "F10", "F11", "F12"};
    // SDL numbers the letters without gaps, so the distance from A is the table index: C is 2 past
    // A and gives "C".
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return kLetters[code - SDL_SCANCODE_A];
    // 0 closes the range here, not 1..9 as on a number line: it lies 9 past SDL_SCANCODE_1 and
    // picks the last entry, "0".
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) return kDigits[code - SDL_SCANCODE_1];
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return kFunction[code - SDL_SCANCODE_F1];
    switch (code) {
        case SDL_SCANCODE_SPACE: return "Space";
        case SDL_SCANCODE_LEFT: return "Left";
        case SDL_SCANCODE_RIGHT: return "Right";
        case SDL_SCANCODE_UP: return "Up";
        case SDL_SCANCODE_DOWN: return "Down";
        case SDL_SCANCODE_LSHIFT: return "LeftShift";
        case SDL_SCANCODE_RSHIFT: return "RightShift";
        case SDL_SCANCODE_ESCAPE: return "Escape";
        // Both Enter keys share one name, so the game cannot tell them apart.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return "Return";
        case SDL_SCANCODE_TAB: return "Tab";
        default: return std::nullopt;
    }
}

int gamepad_button_number(SDL_GameControllerButton button) {
    // Spelled out case by case, so the numbers the game sees do not depend on the values of SDL's
    // enum.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return 10;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 13;
        case SDL_CONTROLLER_BUTTON_GUIDE: return 14;
        case SDL_CONTROLLER_BUTTON_MISC1: return 15;
        case SDL_CONTROLLER_BUTTON_PADDLE1: return 16;
        case SDL_CONTROLLER_BUTTON_PADDLE2: return 17;
        case SDL_CONTROLLER_BUTTON_PADDLE3: return 18;
        case SDL_CONTROLLER_BUTTON_PADDLE4: return 19;
        default: return -1;
    }
}

int mouse_button_number(Uint8 sdl_button) {
    switch (sdl_button) {
        // SDL counts left 1, middle 2, right 3; here right comes before middle, so subtracting 1
        // would not do.
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace afus
