/*
 * Lines up carried objects and the player during a push. ZizNouvou, AzizObj and ZizzzObjjctttt act
 * when an Ouiziz message arrives; their late_update then sets the object's rest depth, and the
 * first two also drop its parent, so an attachment lasts only while the message keeps coming.
 * ZizHaja and LockPositone copy the player's X through follow_x, ZizHaja only between Afus and its
 * release. linkPosition needs no message and chooses its parent anew in each late_update.
 */
#include "objects/push/followers.h"

#include "objects/push/push_common.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ZizNouvou)
AFUS_DEFINE_COMPONENT(AzizObj)
AFUS_DEFINE_COMPONENT(ZizzzObjjctttt)
AFUS_DEFINE_COMPONENT(ZizHaja)
AFUS_DEFINE_COMPONENT(LockPositone)
AFUS_DEFINE_COMPONENT(linkPosition)

namespace {

// `follower` to (player X + offset, its own Y, its own Z); returns where it went.
Vec3 follow_x(Object& follower, const Object& player, float offset) {
    Vec3 p = follower.transform().position();
    p.x = player.transform().position().x + offset;
    follower.transform().set_position(p);
    return p;
}

// Pitch and roll are zeroed along with the yaw, and the angles are relative to the parent, unlike
// the world angles ZizNouvou sets.
void set_yaw_local(Object& o, float degrees) { o.transform().set_local_euler_angles({0, degrees, 0}); }

}  // namespace

// ---------------------------------------------------------------- ZizNouvou
void ZizNouvou::describe(Describe<ZizNouvou>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, BOX);
    AFUS_FIELD(d, BoxZiz);
    AFUS_FIELD(d, rotation);
    AFUS_FIELD(d, pllayer);
    d.method("Ouiziz", &ZizNouvou::Ouiziz);
}

void ZizNouvou::Ouiziz() {
    if (!push::in_state(pllayer, contract::state::dhagar)) return;
    Object* hero = player.get();
    if (!hero) return;
    // The player is moved and turned before BoxZiz is attached, so a detached BoxZiz is not
    // dragged along by either change. Without BOX the player keeps its X but still turns.
    if (const Object* box = BOX.get()) push::set_world_x(*hero, box->transform().position().x);
    hero->transform().set_euler_angles({0, rotation, 0});
    if (Object* carried = BoxZiz.get()) {
        carried->set_parent(hero, true);
        // Set after the parenting and in world space, so the carried depth does not depend on the
        // player's own Z.
        push::set_world_z(*carried, kCarriedZ);
    }
}

// Runs whether or not Ouiziz came this frame. It writes the parent, the angles and Z only; X and Y
// are not set here.
void ZizNouvou::late_update() {
    Object* carried = BoxZiz.get();
    if (!carried) return;
    carried->set_parent(nullptr, true);
    carried->transform().set_euler_angles({90, 0, -180});
    push::set_world_z(*carried, kRestZ);
}

// ---------------------------------------------------------------- AzizObj
void AzizObj::describe(Describe<AzizObj>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, pp);
    AFUS_FIELD(d, tt);
    AFUS_FIELD(d, AAngle);
    AFUS_FIELD(d, ss);
    AFUS_FIELD(d, box);
    d.method("Ouiziz", &AzizObj::Ouiziz);
}

// Stores the angle that the next Ouiziz reads. It is measured before Z is reset and the parent
// dropped, so it reflects the pose the crate had while hanging. Without a player the previous
// angle stays.
void AzizObj::late_update() {
    // The position taken as a vector from the world origin, as the angle has
    // always been measured; angle_between gives 0 for a zero vector.
    if (const Object* hero = player.get())
        AAngle = angle_between(-hero->transform().forward(), transform().position());
    push::set_world_z(object(), kRestZ);
    object().set_parent(nullptr, true);
    const TastAziz* probe = tt.get();
    if (!probe) return;
    Animator* anim = box.get();
    if (!probe->tuchi) {
        if (anim) anim->play("1");
        // The crate has no parent by now, so a local identity rotation is also its world rotation.
        // While the probe touches, the rotation is left alone.
        transform().set_local_rotation(Quat::identity());
    } else if (anim) {
        anim->play("2");
    }
}

void AzizObj::Ouiziz() {
    // Attaching comes before the movement check, so the crate hangs on pp even when there is no
    // facing flag to write.
    if (Object* holder = pp.get()) object().set_parent(holder, true);
    PlayerMovement* movement = ss.get();
    if (!movement) return;
    // An angle of 45 turns the player left and 120 turns it right. Exactly 0, 60 or 180 matches
    // neither test and leaves rr unchanged; 0 is also the result for a zero vector.
    if (AAngle > 0 && AAngle < 60) movement->rr = false;
    if (AAngle > 60 && AAngle < 180) movement->rr = true;
}

// ---------------------------------------------------------------- ZizzzObjjctttt
void ZizzzObjjctttt::describe(Describe<ZizzzObjjctttt>& d) {
    AFUS_FIELD(d, playerACTOR);
    AFUS_FIELD(d, BoxZiz);
    AFUS_FIELD(d, pllayer);
    AFUS_FIELD(d, coti);
    d.method("Ouiziz", &ZizzzObjjctttt::Ouiziz);
}

void ZizzzObjjctttt::late_update() {
    if (Object* carried = BoxZiz.get()) push::set_world_z(*carried, kBoxZ);
}

void ZizzzObjjctttt::Ouiziz() {
    if (!push::in_state(pllayer, contract::state::dhagar)) return;
    Object* hero = playerACTOR.get();
    const PlayerMovement* movement = coti.get();
    if (!hero || !movement) return;
    // The player is put on the side from which it faces this object: with the object at X 10,
    // facing right gives 7.3 and facing left gives 12.7.
    push::set_world_x(*hero, transform().position().x + (movement->rr ? -kHold : kHold));
}

// ---------------------------------------------------------------- ZizHaja
void ZizHaja::describe(Describe<ZizHaja>& d) {
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, ziz);
    AFUS_FIELD(d, ss);
    AFUS_FIELD(d, Distons);
    AFUS_FIELD(d, ActivZiz);
    AFUS_FIELD(d, DistancePlayer);
    AFUS_FIELD(d, PlarDs);
    AFUS_FIELD(d, ifDestans);
    AFUS_FIELD(d, rotation);
    d.method("Afus", &ZizHaja::Afus);
}

// Starts the grab only from the blend tree state. ActivZiz is what makes late_update move the
// follower.
void ZizHaja::Afus() {
    Animator* anim = PL.get();
    if (!anim || !anim->is_in_state(contract::state::BlendTree)) return;
    anim->set_bool(contract::param::ziz, true);
    ActivZiz = true;
    if (Object* hero = player.get()) set_yaw_local(*hero, rotation);
}

void ZizHaja::late_update() {
    Object* follower = ziz.get();
    Object* hero = player.get();
    if (const Object* from = PlarDs.get(); from && follower) {
        // Measured before this frame's move, so it compares PlarDs with where ziz was left
        // earlier. If either is missing, this release test is skipped and the grab goes on.
        DistancePlayer = distance(from->transform().position(), follower->transform().position());
        // Released only from "dhagar": in any other state it holds however far.
        if (DistancePlayer > ifDestans && push::in_state(PL, contract::state::dhagar)) {
            PL.get()->set_bool(contract::param::ziz, false);
            ActivZiz = false;
            if (hero) set_yaw_local(*hero, rotation);
        }
    }
    // Tested after the release above, so ziz is not moved in the frame it is let go. A player X of
    // exactly 0 counts as no position and leaves ziz and ss as they were.
    if (ActivZiz && hero && follower && hero->transform().position().x != 0)
        ss = follow_x(*follower, *hero, Distons);
}

// ---------------------------------------------------------------- LockPositone
void LockPositone::describe(Describe<LockPositone>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, ziz);
    AFUS_FIELD(d, ss);
    AFUS_FIELD(d, Distons);
}

void LockPositone::late_update() {
    const Object* hero = player.get();
    Object* follower = ziz.get();
    // The same follow as in ZizHaja, but with no grab or animator state to wait for.
    if (hero && follower && hero->transform().position().x != 0) ss = follow_x(*follower, *hero, Distons);
}

// ---------------------------------------------------------------- linkPosition
void linkPosition::describe(Describe<linkPosition>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, pp);
}

void linkPosition::late_update() {
    const float h = world().system<InputSystem>().axis_raw("Horizontal");
    Object* hero = player.get();
    // The player, the state and a deflected stick are all required; if one fails, the object is
    // detached in that same frame.
    if (hero && push::in_state(pp, contract::state::dhagar) && h != 0) object().set_parent(hero, true);
    else object().set_parent(nullptr, true);
}

}  // namespace afus
