/*
 * Runs a launch in two steps: the trigger starts the machine's animation, and the methods exposed
 * by name then act on the player, the platform and the sound.
 */
#include "context/zones/MachinSoti.h"

#include "context/zones/zone_common.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(MachinSoti)

void MachinSoti::describe(Describe<MachinSoti>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, sonRosorVolume);
    AFUS_FIELD(d, machin);
    AFUS_FIELD(d, pp);
    AFUS_FIELD(d, sotiAWT);
    AFUS_FIELD(d, rosor);
    AFUS_FIELD(d, _audioSource);
    d.method("sotiMachin", &MachinSoti::sotiMachin);
    d.method("rossor", &MachinSoti::rossor);
}

void MachinSoti::start() { _audioSource = object().get_component<AudioSource>(); }

void MachinSoti::on_trigger_enter(Collider& other) {
    if (!zones::is_player(other)) return;
    Animator* machine = machin.get();
    if (!machine || !zones::in_states(player.get(), zones::jump_states)) return;
    // A jump that enters during "2" changes nothing, and staying inside does not retry; the player
    // has to enter again once the machine is back in "1".
    if (machine->current_state_name() == "1") machine->play("2");
}

void MachinSoti::sotiMachin() {
    // The two references are tested separately, so a missing player animator does not stop the
    // platform from moving.
    if (Animator* anim = player.get()) anim->play(state::sotiMachinn);
    if (Object* platform = pp.get()) zones::set_world_y(*platform, sotiAWT);
}

// No clip is a missing reference like any other: silence, not an error line.
void MachinSoti::rossor() {
    AudioSource* source = _audioSource.get();
    if (!source || rosor.empty()) return;
    source->play_one_shot(rosor, sonRosorVolume);
}

}  // namespace afus
