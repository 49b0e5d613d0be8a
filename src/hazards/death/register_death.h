// Registers death detection, the game-over screen, health and damage.
#pragma once

namespace afus {

void register_death_components();

}  // namespace afus
