/*
 * Kills the player with one of two states chosen by an angle: "bommmmb" below the threshold,
 * otherwise "MortL9ODAM". HitByCollider measures from where the hazard stands, HitByCollider22
 * from where it is heading. Both test the tag and the dead flag before they act. The first leaves
 * `matt` to GameOverr, which sets it once its animator reports either state; the second sets it
 * itself.
 */
#include "hazards/death/hit_by_collider.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"
#include "player/contract/player_contract.h"

namespace afus {

namespace state = contract::state;

namespace {

// Zero for a vector no longer than 0.00001, as the hazards' direction tests expect.
Vec3 unit_or_zero(Vec3 v) {
    const float length = v.length();
    return length > 0.00001f ? v / length : Vec3{};
}

// Switched off at once, so the physics steps still to come this frame
// deliver nothing more, and destroyed at the end of the frame when asked.
void take_colliders_off(Object& hazard, bool destroy) {
    std::vector<Collider*> colliders;
    hazard.get_components_in_children(colliders, true);
    for (Collider* c : colliders) {
        c->set_enabled(false);
        if (destroy) hazard.world().destroy(*c);
    }
}

}  // namespace

// ---------------------------------------------------------------- HitByCollider
AFUS_DEFINE_COMPONENT(HitByCollider)

void HitByCollider::describe(Describe<HitByCollider>& d) {
    AFUS_FIELD(d, playerTag);
    AFUS_FIELD(d, angleThreshold);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, ff);
}

void HitByCollider::on_trigger_stay(Collider& other) {
    Object& player = other.object();
    if (!player.compare_tag(playerTag)) return;
    // A set `ff` wins over the component found on the player; with neither, the dead check is
    // skipped.
    const GameOverr* health = ff ? ff.get() : GameOverr::of_player(player);
    if (health && health->matt) return;

    // Points from the player to the hazard, height included. For a player at the origin facing +z,
    // a hazard at (1, 0, 1) lies at 45 degrees, in front, and one at (0, 0, -1) at 180, behind.
    // With the default threshold exactly 90 counts as behind.
    const Vec3 dir = unit_or_zero(transform().position() - player.transform().position());
    const float angle = angle_between(dir, player.transform().forward());
    if (player.get_component<Animator>()) {
        take_colliders_off(object(), true);
        Animator* anim = PL.get();
        if (angle < angleThreshold) {
            if (anim) anim->play(state::bommmmb);
        } else {
            log_message("اللاعب يدير ظهره للكوليدر → موت من الخلف");
            if (anim) anim->play(state::MortL9ODAM);
        }
    }
    if (CharacterCapsule* capsule = player.get_component<CharacterCapsule>()) capsule->set_enabled(false);
}

// ---------------------------------------------------------------- HitByCollider22
AFUS_DEFINE_COMPONENT(HitByCollider22)

void HitByCollider22::describe(Describe<HitByCollider22>& d) {
    AFUS_FIELD(d, playerTag);
    AFUS_FIELD(d, angleThreshold);
    AFUS_FIELD(d, playerAnimator);
    AFUS_FIELD(d, playerGameOver);
    AFUS_FIELD(d, playerController);
    AFUS_FIELD(d, alreadyHit);
}

Vec3 HitByCollider22::hazard_direction() const {
    Vec3 dir;
    if (const RigidBody* body = object().get_component<RigidBody>()) dir = unit_or_zero(body->velocity());
    else dir = transform().forward();
    // Flattening shortens the vector, hence the second normalising: a velocity of (3, 4, 0)
    // becomes (0.6, 0.8, 0), then (0.6, 0, 0), then (1, 0, 0).
    dir.y = 0;
    return unit_or_zero(dir);
}

void HitByCollider22::on_trigger_enter(Collider& other) {
    Object& player = other.object();
    if (alreadyHit || !player.compare_tag(playerTag)) return;
    playerAnimator = player.get_component<Animator>();
    playerGameOver = player.get_component<GameOverr>();
    playerController = player.get_component<CharacterCapsule>();
    GameOverr* health = playerGameOver.get();
    if (!health) {
        log_error("❌ لم يتم العثور على سكربت GameOverr على اللاعب.");
        return;
    }
    if (health->matt) return;
    // Set only past both checks, so touching a dead player, or one without a GameOverr, does not
    // use the hazard up.
    alreadyHit = true;

    Vec3 facing = player.transform().forward();
    facing.y = 0;
    facing = unit_or_zero(facing);
    // The motion is reversed so that a head-on meeting measures 0: the player faces +z, the hazard
    // moves along -z. A hazard moving along +z catches the same player from behind, at 180.
    const float angle = angle_between(facing, -hazard_direction());
    take_colliders_off(object(), false);
    if (Animator* anim = playerAnimator.get()) {
        // A fade of 0.05 of the current state's length: the body turns into
        // the fall instead of snapping.
        if (angle < angleThreshold) {
            log_message("✅ موت من الأمام");
            anim->cross_fade_fraction(state::bommmmb, 0.05f);
        } else {
            log_message("✅ موت من الخلف");
            anim->cross_fade_fraction(state::MortL9ODAM, 0.05f);
        }
    } else {
        log_warning("⚠️ لا يوجد Animator على اللاعب.");
    }
    if (CharacterCapsule* capsule = playerController.get()) capsule->set_enabled(false);
    // Set at once, so whatever tests the flag from here on finds the player dead, and GameOverr
    // does not play "MORT" over the fade when health is below 1.
    health->matt = true;
}

}  // namespace afus
