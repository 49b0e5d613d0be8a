/*
 * Gives each trap component class its own register_component call, grouped by how the trap works:
 * timed movers, shooters, then contact traps. A new trap class needs its header included above and
 * a line in the matching group.
 */
#include "hazards/traps/register_traps.h"

#include "hazards/traps/branch_trap.h"
#include "hazards/traps/cannon_shooter.h"
#include "hazards/traps/deadly_contacts.h"
#include "hazards/traps/fan_script.h"
#include "hazards/traps/moving_mort.h"
#include "hazards/traps/repeating_fire_trap.h"
#include "hazards/traps/rotating_fan.h"
#include "hazards/traps/trap_triggers.h"
#include "hazards/traps/turret_shoot.h"
#include "platform/core/component.h"

namespace afus {

void register_trap_components() {
    // Timed movers.
    register_component<RepeatingFireTrap>();
    register_component<BranchTrap>();
    register_component<MovingMort>();
    register_component<RotatingFan>();
    register_component<FanScript>();
    // Shooters.
    register_component<CannonShooter>();
    register_component<TurretShoot>();
    // Contact traps.
    register_component<fanmortttt>();
    register_component<bombbb>();
    register_component<Thakkefatttt>();
    // Not a repeat of the line above: thakhefatttt comes from trap_triggers.h and Thakkefatttt
    // from deadly_contacts.h, and the two differ in spelling as well as case.
    register_component<thakhefatttt>();
    register_component<morthakhfattt>();
    register_component<khafffaaa>();
    register_component<mortnowarrr>();
    register_component<hablllll>();
    register_component<falseColideeeerrrr>();
}

}  // namespace afus
