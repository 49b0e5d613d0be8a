/*
 * Runs both hazard registrations from one call, death first, then traps.
 */
#include "hazards/register.h"

#include "hazards/death/register_death.h"
#include "hazards/traps/register_traps.h"

namespace afus {

void register_hazards_components() {
    register_death_components();
    register_trap_components();
}

}  // namespace afus
