/*
 * Trigger callbacks check who entered and which animator state the enemy is in, then switch that
 * animator to an attack state. The state doubles as the lock: once an attack plays, the walk or
 * "edel" test fails, so further contacts change nothing until the animator returns. The starters
 * that hold a GameOverr also refuse when its matt is set.
 */
#include "enemies/attack_starters.h"

#include "enemies/enemy_common.h"
#include "player/contract/player_contract.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"

namespace afus {

namespace {

bool is_player(const Collider& c) { return c.object().compare_tag(contract::tag::Player); }

// A missing GameOverr cannot say the player is dead.
bool alive(const Ref<GameOverr>& g) {
    const GameOverr* p = g.get();
    return !p || !p->matt;
}

}  // namespace

// ---------------------------------------------------------------- Ataackkk
AFUS_DEFINE_COMPONENT(Ataackkk)

void Ataackkk::describe(Describe<Ataackkk>& d) {
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, player);
}

void Ataackkk::on_trigger_enter(Collider& other) {
    if (is_player(other) && enemy::in_state(PL, enemy::state::walk) && alive(player))
        enemy::play(PL, enemy::state::attack);
}

// ---------------------------------------------------------------- AttackSpd
AFUS_DEFINE_COMPONENT(AttackSpd)

void AttackSpd::describe(Describe<AttackSpd>& d) {
    AFUS_FIELD(d, spd);
    AFUS_FIELD(d, rr);
    d.method("attack", &AttackSpd::attack);
}

void AttackSpd::on_trigger_enter(Collider& other) {
    if (is_player(other)) attack();
}

// Also registered by name in describe, so a call from elsewhere passes the same walk and alive
// tests as the trigger does.
void AttackSpd::attack() {
    if (enemy::in_state(spd, enemy::state::walk) && alive(rr)) enemy::play(spd, enemy::state::atackGouche);
}

// ---------------------------------------------------------------- AttackWahch
AFUS_DEFINE_COMPONENT(AttackWahch)

void AttackWahch::describe(Describe<AttackWahch>& d) {
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, attackAnimations);
    AFUS_FIELD(d, attackSounds);
    AFUS_FIELD(d, lastAttackIndex);
    AFUS_FIELD(d, audioSource);
}

void AttackWahch::start() {
    audioSource = object().get_component<AudioSource>();
    // An AudioSource already on the object is kept with its own settings; only an added one has
    // play_on_start turned off, so it stays silent until an attack.
    if (!audioSource.get()) {
        AudioSource& s = object().add_component<AudioSource>();
        s.play_on_start = false;
        audioSource = &s;
    }
}

int AttackWahch::pick_attack() {
    const int n = static_cast<int>(attackAnimations.size());
    if (n == 0) return -1;
    if (n == 1) return 0;
    const bool last_valid = lastAttackIndex >= 0 && lastAttackIndex < n;
    // The initial -1, or an index beyond a shortened list, excludes nothing, so the draw covers
    // every name.
    if (!last_valid) return world().random_range_int(0, n);
    // One draw among the others: the same odds as drawing until it differs, without the loop.
    const int i = world().random_range_int(0, n - 1);
    // Skips over the last index: with three names and last 1, the draw gives 0 or 1; 0 stays 0 and
    // 1 becomes 2.
    return i >= lastAttackIndex ? i + 1 : i;
}

void AttackWahch::on_trigger_enter(Collider& other) {
    if (!is_player(other) || !enemy::in_state(PL, enemy::state::walk) || !alive(player)) return;
    const int i = pick_attack();
    if (i < 0) return;
    // Stored only after all the tests pass, so a refused trigger does not change which attack is
    // excluded next.
    lastAttackIndex = i;
    enemy::play(PL, attackAnimations[static_cast<std::size_t>(i)]);
    // The sound list may be shorter than the animation list; an attack without an entry plays
    // silently.
    if (static_cast<std::size_t>(i) < attackSounds.size())
        enemy::play_once(audioSource, attackSounds[static_cast<std::size_t>(i)], 1.0f);
}

// ---------------------------------------------------------------- AttackNowarr
AFUS_DEFINE_COMPONENT(AttackNowarr)

void AttackNowarr::describe(Describe<AttackNowarr>& d) {
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, cc);
}

void AttackNowarr::update() {
    if (!enemy::in_state(Player, enemy::state::mort)) return;
    if (Object* o = cc.get())
        if (auto* box = o->get_component<BoxCollider>()) box->set_enabled(false);
}

void AttackNowarr::on_trigger_stay(Collider& other) {
    const Object& o = other.object();
    if (!o.compare_tag(contract::tag::Player) && !o.compare_tag(contract::tag::thakhefatt)) return;
    // This runs again while the collider stays inside, so a strike repeats each time the animator
    // is back in "edel".
    if (enemy::in_state(Player, enemy::state::edel)) enemy::play(Player, enemy::state::Attack);
}

}  // namespace afus
