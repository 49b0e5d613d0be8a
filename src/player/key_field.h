// A key named in a scene file ("W", "Space", "Up"...): the enumeration field
// of the components that read one key (WallClimb's climbKey, ScreenKey's key).
#pragma once

#include "platform/core/reflect.h"
#include "platform/input/input_system.h"

namespace afus {

template <class T>
void describe_key_field(Describe<T>& d, const char* name, Key T::*member) {
    // In the order of enum class Key; the names are those of key_name().
    d.enumeration(name, member,
                  {"Space", "A",     "B",          "C",          "D",      "E",      "F",   "G",  "H",  "I",
                   "J",     "K",     "L",          "M",          "N",      "O",      "P",   "Q",  "R",  "S",
                   "T",     "U",     "V",          "W",          "X",      "Y",      "Z",   "0",  "1",  "2",
                   "3",     "4",     "5",          "6",          "7",      "8",      "9",   "Left", "Right", "Up",
                   "Down",  "LeftShift", "RightShift", "Escape", "Return", "Tab",    "F1",  "F2", "F3", "F4",
                   "F5",    "F6",    "F7",         "F8",         "F9",     "F10",    "F11", "F12"});
}

}  // namespace afus
