/*
 * Turns sword strokes and fireballs into lost life, a hurt animation, sound and a flash. blissssss
 * starts the fireball path from its trigger, while mortt is the stroke entry on the four
 * receivers. The two life counters pass themselves to shared templates that work on their public
 * fields; a hit lowers mo, and it is update that notices a negative value and plays the death.
 * akrabbbbb and BlisiAnkabot keep no life here: one swaps objects, the other passes the stroke on.
 */
#include "enemies/hurt_reactions.h"

#include "enemies/change_color.h"
#include "enemies/enemy_common.h"
#include "hazards/death/health.h"
#include "player/contract/player_contract.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"

namespace afus {

namespace {

namespace st = contract::state;

void flash(const Ref<ChangeColor>& cha) {
    if (ChangeColor* c = cha.get()) c->ChangeToRedTemporarily();
}

// The gate for fireballs on both counters and for strokes on bliseeee; while a hit holds the
// animator in another state, further hits are dropped.
bool walking_or_attacking(const Ref<Animator>& a) {
    return enemy::in_state(a, enemy::state::walk) || enemy::in_state(a, enemy::state::attack);
}

bool in_combo(const Ref<Animator>& player) {
    return enemy::in_state(player, st::attack1) || enemy::in_state(player, st::attack3) ||
           enemy::in_state(player, st::attack2);
}

// The two counters differ only in their stroke gate and fireball sound, so
// both run these with their own fields.
template <class Hurt>
void describe_hurt(Describe<Hurt>& d) {
    AFUS_FIELD(d, coinsss);
    AFUS_FIELD(d, morttt);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, footStepsVolumeWalk);
    AFUS_FIELD(d, gg);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, mo);
    AFUS_FIELD(d, cha);
    d.method("mortt", &Hurt::mortt);
    d.method("rasass", &Hurt::rasass);
}

template <class Hurt>
void check_death(Hurt& h) {
    // Looked up afresh on every update, so a source set in the scene is replaced; the template
    // keyword is needed because the type of h depends on Hurt.
    h.audioSource = h.object().template get_component<AudioSource>();
    // Exactly 0 is still alive: from 50, seven strokes leave 1 and the eighth gives -6. Clearing
    // gg first keeps the death from restarting on later frames.
    if (h.mo < 0 && h.gg) {
        h.gg = false;
        enemy::play_once(h.audioSource, h.morttt, h.footStepsVolumeWalk);
        enemy::play(h.PL, enemy::state::mort);
    }
}

// After the gate: the stroke itself.
template <class Hurt>
void stroke(Hurt& h) {
    if (in_combo(h.player)) flash(h.cha);
    h.mo -= enemy::kStrokeDamage;
    enemy::play(h.PL, enemy::state::blise);
    enemy::play_once(h.audioSource, h.coinsss, h.footStepsVolumeWalk);
    // The running attack adds to the 7 already taken, so 50 becomes -957 and an armed enemy dies
    // at its next update.
    if (enemy::in_state(h.player, st::attack4)) h.mo -= enemy::kRunningStrokeDamage;
    enemy::play(h.PL, enemy::state::blise);
    enemy::play_once(h.audioSource, h.coinsss, h.footStepsVolumeWalk);
    flash(h.cha);
}

template <class Hurt>
void fireball(Hurt& h, bool with_sound) {
    if (!walking_or_attacking(h.PL)) return;
    // Four fireballs take 50 through 36, 22 and 8 to -6.
    h.mo -= enemy::kFireballDamage;
    enemy::play(h.PL, enemy::state::blise);
    flash(h.cha);
    if (with_sound) enemy::play_once(h.audioSource, h.coinsss, h.footStepsVolumeWalk);
}

}  // namespace

// ---------------------------------------------------------------- bliseeee
AFUS_DEFINE_COMPONENT(bliseeee)

void bliseeee::describe(Describe<bliseeee>& d) { describe_hurt(d); }
void bliseeee::update() { check_death(*this); }

void bliseeee::mortt() {
    if (walking_or_attacking(PL)) stroke(*this);
}

void bliseeee::rasass() { fireball(*this, true); }

// ---------------------------------------------------------------- BliSEwaHCHE
AFUS_DEFINE_COMPONENT(BliSEwaHCHE)

void BliSEwaHCHE::describe(Describe<BliSEwaHCHE>& d) { describe_hurt(d); }
void BliSEwaHCHE::update() { check_death(*this); }

void BliSEwaHCHE::mortt() {
    if (enemy::in_state(PL, enemy::state::nnSon)) stroke(*this);
}

void BliSEwaHCHE::rasass() { fireball(*this, false); }

// ---------------------------------------------------------------- akrabbbbb
AFUS_DEFINE_COMPONENT(akrabbbbb)

void akrabbbbb::describe(Describe<akrabbbbb>& d) {
    AFUS_FIELD(d, AA);
    AFUS_FIELD(d, bb);
    AFUS_FIELD(d, dd);
    d.method("mortt", &akrabbbbb::mortt);
}

void akrabbbbb::mortt() {
    Object* living = dd.get();
    // Stops the animation first; the body itself remains for kRemoveDelay. An empty dd skips both
    // this and the removal, yet AA and bb are still switched.
    if (living)
        if (auto* a = living->get_component<Animator>()) a->set_enabled(false);
    if (Object* o = AA.get()) o->set_active(false);
    if (Object* o = bb.get()) o->set_active(true);
    if (living) world().destroy(*living, kRemoveDelay);
}

// ---------------------------------------------------------------- BlisiAnkabot
AFUS_DEFINE_COMPONENT(BlisiAnkabot)

void BlisiAnkabot::describe(Describe<BlisiAnkabot>& d) {
    AFUS_FIELD(d, tt);
    d.method("mortt", &BlisiAnkabot::mortt);
}

void BlisiAnkabot::mortt() {
    if (EnirjeSpedd* s = tt.get()) s->blise();
}

// ---------------------------------------------------------------- blissssss
AFUS_DEFINE_COMPONENT(blissssss)

void blissssss::describe(Describe<blissssss>& d) { AFUS_FIELD(d, damage); }

void blissssss::on_trigger_enter(Collider& other) {
    Object& o = other.object();
    if (auto* h = o.get_component<Health>()) h->TakeDamage(damage);
    if (auto* s = o.get_component<akrabbbbb>()) s->mortt();
    if (auto* b = o.get_component<bliseeee>()) b->rasass();
    if (auto* e = o.get_component<EnirjeSpedd>()) e->bliseRasass();
}

}  // namespace afus
