// Registers traps, fans, bombs and shooters.
#pragma once

namespace afus {

void register_trap_components();

}  // namespace afus
