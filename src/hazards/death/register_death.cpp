#include "hazards/death/register_death.h"

#include "platform/core/component.h"

namespace afus {

void register_death_components() {}

}  // namespace afus
