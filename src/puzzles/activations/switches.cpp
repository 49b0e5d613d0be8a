/*
 * Shows, hides or destroys objects in answer to triggers, outside calls and animation states. The
 * trigger handlers share is_player as their filter and show as their switch. Methods of laawdaaa
 * wait to be called, while Destrooyyy checks an animator in each update.
 */
#include "puzzles/activations/switches.h"

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(GetObjct)
AFUS_DEFINE_COMPONENT(Truefinnn)
AFUS_DEFINE_COMPONENT(trueeeeee)
AFUS_DEFINE_COMPONENT(TriggerActions)
AFUS_DEFINE_COMPONENT(laawdaaa)
AFUS_DEFINE_COMPONENT(Destrooyyy)
AFUS_DEFINE_COMPONENT(Keystore)

namespace {

bool is_player(const Collider& c) { return c.object().compare_tag("Player"); }

// An empty reference is skipped, so a trigger with nothing set has no effect.
void show(const ObjectRef& r, bool shown) {
    if (Object* o = r.get()) o->set_active(shown);
}

}  // namespace

void GetObjct::describe(Describe<GetObjct>& d) {
    AFUS_FIELD(d, obj);
    AFUS_FIELD(d, cc);
}

void GetObjct::on_trigger_enter(Collider& other) {
    if (!is_player(other)) return;
    show(obj, true);
    object().set_active(false);
    // This object is already hidden here. If the hub sits on it, play_hub_sound finds the source
    // inactive and plays the clip at its position instead.
    if (SonCoinsSc* hub = cc.get()) hub->Aache();
}

void Truefinnn::describe(Describe<Truefinnn>& d) { AFUS_FIELD(d, obj); }

void Truefinnn::on_trigger_enter(Collider& other) {
    if (is_player(other)) show(obj, true);
}

// Undoes the enter handler when the player leaves. Neither trueeeeee nor TriggerActions does this,
// so what they show stays shown.
void Truefinnn::on_trigger_exit(Collider& other) {
    if (is_player(other)) show(obj, false);
}

void trueeeeee::describe(Describe<trueeeeee>& d) { AFUS_FIELD(d, obj); }

void trueeeeee::on_trigger_enter(Collider& other) {
    if (is_player(other)) show(obj, true);
}

void TriggerActions::describe(Describe<TriggerActions>& d) { AFUS_FIELD(d, objectToShow); }

void TriggerActions::on_trigger_enter(Collider& other) {
    if (is_player(other)) show(objectToShow, true);
}

void laawdaaa::describe(Describe<laawdaaa>& d) {
    AFUS_FIELD(d, playerACTOR);
    AFUS_FIELD(d, player);
    d.method("Lawdaaa", &laawdaaa::Lawdaaa);
    d.method("Suprm", &laawdaaa::Suprm);
}

void laawdaaa::Lawdaaa() {
    // Writing the position back settles a body an animation has just moved.
    if (Object* o = playerACTOR.get()) o->transform().set_position(o->transform().position());
    // Runs even when playerACTOR is empty, since the two steps do not depend on each other.
    if (Animator* a = player.get()) a->play(contract::state::BlendTree);
}

// Destroys the object carrying this component, not playerACTOR.
void laawdaaa::Suprm() { world().destroy(object()); }

void Destrooyyy::describe(Describe<Destrooyyy>& d) { AFUS_FIELD(d, yy); }

void Destrooyyy::update() {
    // The object goes at the first update that sees the state; with yy empty it stays.
    if (Animator* a = yy.get(); a && a->is_in_state("mort")) world().destroy(object());
}

void Keystore::describe(Describe<Keystore>&) {}

}  // namespace afus
