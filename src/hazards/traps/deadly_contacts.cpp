/*
 * Handles the player's entry into three kinds of deadly volume. Each handler first drops colliders
 * without the player tag, then consults GameOverr, then sets off its effects through references
 * that may be empty. fanmortttt and bombbb only read GameOverr and act on the player's animator,
 * while Thakkefatttt lowers Vida itself.
 */
#include "hazards/traps/deadly_contacts.h"

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(fanmortttt)
AFUS_DEFINE_COMPONENT(bombbb)
AFUS_DEFINE_COMPONENT(Thakkefatttt)

namespace {

// The tag is read from the collider's own object, so a collider on an untagged child of the player
// does not count.
bool is_player(const Collider& c) { return c.object().compare_tag(contract::tag::Player); }

void force(const Ref<Animator>& animator, std::string_view state) {
    if (Animator* a = animator.get()) a->play(state);
}

// Only logs; the caller carries on and springs. The type, object path and field name together
// point to the empty reference in the scene.
void no_game_over(const Component& trap, const char* field) {
    log_error(std::string(trap.type().name) + " on \"" + trap.object().path() + "\": no GameOverr (" + field +
              "); springing without knowing whether the player is alive");
}

}  // namespace

// ---------------------------------------------------------------- fanmortttt
void fanmortttt::describe(Describe<fanmortttt>& d) {
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, ll);
    AFUS_FIELD(d, son);
}

void fanmortttt::on_trigger_enter(Collider& other) {
    if (!is_player(other)) return;
    // Either sign of death is enough: Vida at 0 stops the trap even while matt is still false.
    if (const GameOverr* g = ll.get()) {
        // A player already dead by another hand keeps the death it has.
        if (!(g->Vida > 0) || g->matt) return;
    } else {
        no_game_over(*this, "ll");
    }
    if (SonCoinsSc* s = son.get()) s->faneee();
    force(PL, contract::state::bommmmb);
}

// ---------------------------------------------------------------- bombbb
void bombbb::describe(Describe<bombbb>& d) {
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, booom);
    AFUS_FIELD(d, son);
    AFUS_FIELD(d, Objbooom);
    AFUS_FIELD(d, rr);
}

void bombbb::on_trigger_enter(Collider& other) {
    if (!is_player(other)) return;
    if (const GameOverr* g = rr.get()) {
        // Only matt is tested here, unlike in fanmortttt: a player with Vida at 0 but matt still
        // false sets the bomb off.
        if (g->matt) return;
    } else {
        no_game_over(*this, "rr");
    }
    if (SonCoinsSc* s = son.get()) s->bomebb();
    if (Object* blast = booom.get()) blast->set_active(true);
    force(PL, contract::state::bommmmb);
    if (Object* bomb = Objbooom.get()) bomb->set_active(false);
}

// ---------------------------------------------------------------- Thakkefatttt
void Thakkefatttt::describe(Describe<Thakkefatttt>& d) {
    AFUS_FIELD(d, ss);
    AFUS_FIELD(d, thakhefatt);
    AFUS_FIELD(d, atack);
    AFUS_FIELD(d, Volume);
    AFUS_FIELD(d, audioSource);
}

// Replaces any source set in the scene. If the object has none the strike is silent, but still
// does its damage.
void Thakkefatttt::start() { audioSource = object().get_component<AudioSource>(); }

// Vida is not clamped here: 100 becomes 0 and 40 becomes -60, so code reading it has to expect
// negative values.
void Thakkefatttt::on_trigger_enter(Collider& other) {
    if (!is_player(other)) return;
    // A dead player takes no more damage; the trap still strikes.
    if (GameOverr* g = ss.get(); g && !g->matt) g->Vida -= kDamage;
    // The name has to match a state in the trap's own animator, not the player's.
    force(thakhefatt, "2");
    if (AudioSource* s = audioSource.get(); s && !atack.empty()) s->play_one_shot(atack, Volume);
}

}  // namespace afus
