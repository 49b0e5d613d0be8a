/*
 * Keeps two separate life counters and acts when one runs out. Health subtracts whatever its
 * caller passes and has the world destroy its object. EnirjeSpedd takes fixed amounts, and its
 * hits only lower the number and play "blisi"; late_update is what plays "morte". The animators
 * are part of its logic: the spider's decides whether a hit counts, the player's how much a sword
 * stroke takes.
 */
#include "hazards/death/health.h"

#include <charconv>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/contract/player_contract.h"

namespace afus {

namespace {

// The shortest text that reads back as the same float: 25 -> "25",
// 12.5 -> "12.5", -40 -> "-40".
std::string number_text(float v) {
    char buf[32];
    // to_chars writes no terminating null, so the string is built from the range up to `end`.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

// ---------------------------------------------------------------- Health
AFUS_DEFINE_COMPONENT(Health)

void Health::describe(Describe<Health>& d) {
    AFUS_FIELD(d, maxHealth);
    AFUS_FIELD(d, currentHealth);
    d.method("TakeDamage", &Health::TakeDamage).method("Die", &Health::Die);
}

// Replaces whatever value the scene gave `currentHealth`.
void Health::start() { currentHealth = maxHealth; }

void Health::TakeDamage(float amount) {
    currentHealth -= amount;
    log_message(object().name() + " took " + number_text(amount) + " damage. Remaining health: " +
                number_text(currentHealth));
    // The count has no lower stop: hits of 60 and 60 on 100 leave 40, then -20, and the second one
    // calls Die.
    if (currentHealth <= 0) Die();
}

void Health::Die() {
    log_message(object().name() + " died.");
    world().destroy(object());
}

// ---------------------------------------------------------------- EnirjeSpedd
AFUS_DEFINE_COMPONENT(EnirjeSpedd)

namespace spider {
inline constexpr std::string_view walk = "walk";
inline constexpr std::string_view atackGouche = "atackGouche";
inline constexpr std::string_view blisi = "blisi";
inline constexpr std::string_view morte = "morte";
}  // namespace spider

void EnirjeSpedd::describe(Describe<EnirjeSpedd>& d) {
    AFUS_FIELD(d, VidaSpder);
    AFUS_FIELD(d, sppd);
    AFUS_FIELD(d, player);
    d.method("blise", &EnirjeSpedd::blise).method("bliseRasass", &EnirjeSpedd::bliseRasass);
}

void EnirjeSpedd::late_update() {
    Vec3 p = transform().position();
    p.z = kDepth;
    transform().set_position(p);
    // Takes over from the "blisi" that the last hit started.
    if (VidaSpder <= 0)
        if (Animator* anim = sppd.get()) anim->play(spider::morte);
}

bool EnirjeSpedd::can_be_hurt() const {
    const Animator* anim = sppd.get();
    return anim && (anim->is_in_state(spider::walk) || anim->is_in_state(spider::atackGouche));
}

void EnirjeSpedd::blise() {
    if (!can_be_hurt()) return;
    // can_be_hurt is false without an animator, so `self` needs no test of its own here.
    Animator* self = sppd.get();
    const Animator* p = player.get();
    if (!p) return;
    namespace state = contract::state;
    // The damage follows the player's state at the moment of the call; outside the four attack
    // states the stroke does nothing.
    if (p->is_in_state(state::attack1) || p->is_in_state(state::attack2) || p->is_in_state(state::attack3)) {
        self->play(spider::blisi);
        VidaSpder -= 25;
    }
    if (p->is_in_state(state::attack4)) {
        self->play(spider::blisi);
        VidaSpder -= 100;
    }
}

void EnirjeSpedd::bliseRasass() {
    if (!can_be_hurt()) return;
    sppd->play(spider::blisi);
    VidaSpder -= 50;
}

// ---------------------------------------------------------------- EnemyHealth
AFUS_DEFINE_COMPONENT(EnemyHealth)

}  // namespace afus
