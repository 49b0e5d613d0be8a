#include "hazards/traps/register_traps.h"

#include "platform/core/component.h"

namespace afus {

void register_trap_components() {}

}  // namespace afus
