/*
 * Answers colliders in trigger volumes by playing animator states, switching animators on or
 * taking colliders away. Each handler checks the tag of the collider's object first and then acts
 * through references that may be empty. The enter handlers act once per entry, the stay handlers
 * for as long as contact lasts. Only mortnowarrr remembers that it has sprung.
 */
#include "hazards/traps/trap_triggers.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(thakhefatttt)
AFUS_DEFINE_COMPONENT(morthakhfattt)
AFUS_DEFINE_COMPONENT(khafffaaa)
AFUS_DEFINE_COMPONENT(mortnowarrr)
AFUS_DEFINE_COMPONENT(hablllll)
AFUS_DEFINE_COMPONENT(falseColideeeerrrr)

namespace {

// deadly_contacts.cpp has helpers of the same names; the unnamed namespace keeps the two sets
// apart at link time.
bool is_player(const Collider& c) { return c.object().compare_tag(contract::tag::Player); }

void force(const Ref<Animator>& animator, std::string_view state) {
    if (Animator* a = animator.get()) a->play(state);
}

// Enables the animator only. The object's own active state is left as it is.
void switch_on_animator(const ObjectRef& o) {
    if (Object* obj = o.get())
        if (Animator* a = obj->get_component<Animator>()) a->set_enabled(true);
}

}  // namespace

// ---------------------------------------------------------------- thakhefatttt
void thakhefatttt::describe(Describe<thakhefatttt>& d) { AFUS_FIELD(d, hh); }

void thakhefatttt::on_trigger_enter(Collider& other) {
    if (is_player(other)) force(hh, "2");
}

// ---------------------------------------------------------------- morthakhfattt
void morthakhfattt::describe(Describe<morthakhfattt>& d) { AFUS_FIELD(d, thakhefatt); }

void morthakhfattt::on_trigger_enter(Collider& other) {
    if (is_player(other)) force(thakhefatt, "open");
}

// ---------------------------------------------------------------- khafffaaa
void khafffaaa::describe(Describe<khafffaaa>& d) {
    AFUS_FIELD(d, cc);
    AFUS_FIELD(d, son);
}

// There is no exit handler, so nothing here hides son or stops the animator when the player
// leaves.
void khafffaaa::on_trigger_enter(Collider& other) {
    if (!is_player(other)) return;
    if (Object* s = son.get()) s->set_active(true);
    switch_on_animator(cc);
}

// ---------------------------------------------------------------- mortnowarrr
void mortnowarrr::describe(Describe<mortnowarrr>& d) {
    AFUS_FIELD(d, nowara);
    AFUS_FIELD(d, gg);
    AFUS_FIELD(d, hh);
    AFUS_FIELD(d, ache);
    AFUS_FIELD(d, _audioSource);
}

void mortnowarrr::start() { _audioSource = object().get_component<AudioSource>(); }

// The first matching collider decides. If the player is seen before a "nono" thing, sprung_ is
// already set when that thing's turn comes, and nowara is never sent into "mort".
void mortnowarrr::on_trigger_stay(Collider& other) {
    if (sprung_) return;
    if (other.object().compare_tag(contract::tag::nono)) {
        force(nowara, "mort");
        spring();
    } else if (is_player(other)) {
        spring();
    }
}

void mortnowarrr::spring() {
    sprung_ = true;
    if (AudioSource* s = _audioSource.get(); s && !ache.empty()) s->play_one_shot(ache);
    switch_on_animator(gg);
    switch_on_animator(hh);
    std::vector<Collider*> colliders;
    object().get_components_in_children(colliders);
    // Only the colliders are destroyed, so the object stays and its audio source can finish the
    // clip. No trigger test is made, so solid colliders found in the children go as well.
    for (Collider* c : colliders) world().destroy(*c);
}

// ---------------------------------------------------------------- hablllll
void hablllll::describe(Describe<hablllll>& d) { AFUS_FIELD(d, PL); }

// The current state is read on every call, so a body that dies while the "H" collider is still
// inside is left alone from then on.
void hablllll::on_trigger_stay(Collider& other) {
    if (!other.object().compare_tag(contract::tag::H)) return;
    // PL is the player's animator where a level uses this: a body already in
    // a death state is not stood up again.
    if (Animator* a = PL.get(); a && !contract::is_death_state(a->current_state_name())) a->play("AGLI");
}

// ---------------------------------------------------------------- falseColideeeerrrr
void falseColideeeerrrr::describe(Describe<falseColideeeerrrr>& d) { AFUS_FIELD(d, CC); }

// Only a BoxCollider is switched off; a collider of another shape on CC would still hold the
// player. Nothing here switches the box on again, so the gap stays open after the player has left.
void falseColideeeerrrr::on_trigger_stay(Collider& other) {
    if (!is_player(other)) return;
    if (Object* o = CC.get())
        if (BoxCollider* box = o->get_component<BoxCollider>()) box->set_enabled(false);
}

}  // namespace afus
