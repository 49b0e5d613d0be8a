/*
 * Registers the puzzle component types by one call that names each class in turn, grouped by the
 * header it comes from. The function keeps no state of its own and returns nothing, so a caller
 * gets no word of success from it.
 */
#include "puzzles/register.h"

#include "puzzles/activations/afus_event.h"
#include "puzzles/activations/lifts.h"
#include "puzzles/activations/movers.h"
#include "puzzles/activations/reactions.h"
#include "puzzles/activations/spawners.h"
#include "puzzles/activations/switches.h"
#include "puzzles/activations/zones.h"
#include "puzzles/button/pressure_button.h"
#include "puzzles/mechanisms/doors.h"
#include "puzzles/mechanisms/rotators.h"
#include "puzzles/plates/pressure_plates.h"
#include "puzzles/statues/statue_puzzle.h"

namespace afus {

// A new puzzle component needs its header included above and a line of its own here; defining the
// class does not add it to this list.
void register_puzzles_components() {
    // Pressure plates.
    register_component<PressurePlateSystem>();
    register_component<PressurePlate>();
    // Not interchangeable with PlatformTrigger despite the close names: this one moves by an
    // offset while weighed, the other travels between two world positions and waits at the top.
    register_component<PlatformTriggerSystem>();
    register_component<PlatformTrigger>();
    // The statue puzzle.
    register_component<StatuePuzzle>();
    register_component<StatueMovement>();
    // Has no fields to describe, but is listed all the same, since objects carry it as a marker.
    register_component<StatueTrigger>();
    // The pressure button and its door camera.
    register_component<PressureButton>();
    // Doors and bridges.
    register_component<DoorOpener>();
    register_component<opennDooooorrrr>();
    register_component<openDoorrrr>();
    register_component<JisrAnim>();
    register_component<OpenDoorUp>();
    // Rotating mechanisms.
    register_component<RotateHandle>();
    // Works through references to a RotateHandle and a Rotator, so the three types are used
    // together.
    register_component<StopFan>();
    register_component<Rotator>();
    register_component<RotateOnClick>();
    register_component<RotateBackAndForth>();
    register_component<RotateAndSoundOnTrigger>();
    register_component<SakarRobini>();
    // Movers.
    register_component<ObjectMover>();
    register_component<SmoothMoveWithSound>();
    register_component<MoveWithSounds>();
    // Zone keys and lift calls.
    register_component<activeKeyyyy>();
    register_component<aCTIVlWARDDD>();
    register_component<ActiveLhajraa>();
    register_component<activeObjecttt>();
    register_component<trueeKeyyy>();
    register_component<SansotrAli>();
    register_component<Animationsansorrrrr>();
    // Spawners and switches.
    register_component<SpawnnObjj>();
    register_component<Spawner>();
    register_component<UIRemoteSpawner>();
    register_component<GetObjct>();
    register_component<Truefinnn>();
    register_component<trueeeeee>();
    register_component<TriggerActions>();
    register_component<laawdaaa>();
    register_component<Destrooyyy>();
    register_component<Keystore>();
    // Reactions to a struck enemy's life and to the player's death.
    register_component<SpawnAndHide>();
    register_component<RemoveAllColliders>();
    // The hand button's message as scene bindings.
    register_component<AfusEvent>();
}

}  // namespace afus
