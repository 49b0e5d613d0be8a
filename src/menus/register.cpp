#include "menus/register.h"

#include "menus/level_exit.h"

namespace afus {

void register_menus_components() { register_component<LevelExit>(); }

}  // namespace afus
