#include "puzzles/register.h"

#include "puzzles/mechanisms/doors.h"
#include "puzzles/mechanisms/rotators.h"

namespace afus {

void register_puzzles_components() {
    // Doors and bridges.
    register_component<DoorOpener>();
    register_component<opennDooooorrrr>();
    register_component<openDoorrrr>();
    register_component<JisrAnim>();
    register_component<OpenDoorUp>();
    // Rotating mechanisms.
    register_component<RotateHandle>();
    register_component<StopFan>();
    register_component<Rotator>();
    register_component<RotateOnClick>();
    register_component<RotateBackAndForth>();
    register_component<RotateAndSoundOnTrigger>();
    register_component<SakarRobini>();
}

}  // namespace afus
