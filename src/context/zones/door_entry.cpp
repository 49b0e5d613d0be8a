/*
 * Carries the player through a door while its animator is off. Both components go through
 * pass_door, which checks the references, moves the player, starts the fade and leaves a timed
 * sequence to switch the animator back on. They differ in what starts it: a message that may
 * repeat, or a first entry guarded by a flag.
 */
#include "context/zones/door_entry.h"

#include "context/zones/zone_common.h"
#include "platform/core/log.h"

namespace afus {

namespace {

constexpr const char* kLinkWarning = "⚠️ يرجى ربط اللاعب والـ fade وأنيماتور اللاعب في السكربت.";

// The reference is resolved only after the wait, so an animator that no longer resolves by then is
// skipped.
Sequence reenable_after(Ref<Animator> animator, float seconds) {
    co_await wait_seconds(seconds);
    if (Animator* a = animator.get()) {
        a->set_enabled(true);
        log_message("✅ تم إعادة تفعيل أنيماتور اللاعب.");
    }
}

// The passage both doors share. False (after the warning) when a reference
// is missing; nothing has moved then.
bool pass_door(Component& door, const ObjectRef& player, const Ref<Animator>& fade, const Ref<Animator>& animator,
               Vec3 pos, float X, float Y, float Z) {
    Object* p = player.get();
    Animator* f = fade.get();
    Animator* a = animator.get();
    // All three are checked before anything changes, so a failure here cannot leave the animator
    // off with no sequence to restore it.
    if (!p || !f || !a) {
        log_warning(kLinkWarning);
        return false;
    }
    a->set_enabled(false);
    p->transform().set_position(pos);
    zones::snap_rotation(*p, X, Y, Z);
    f->play("entrdoor");
    door.start_sequence(reenable_after(animator, Entridoor::kFadeSeconds));
    return true;
}

}  // namespace

// ---------------------------------------------------------------- Entridoor
AFUS_DEFINE_COMPONENT(Entridoor)

void Entridoor::describe(Describe<Entridoor>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, fade);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
    AFUS_FIELD(d, playerAnimator);
    d.method("Afus", &Entridoor::Afus);
}

void Entridoor::Afus() {
    // Logged only when the passage has begun; on a missing reference the warning stands alone.
    if (pass_door(*this, player, fade, playerAnimator, pos, X, Y, Z))
        log_message("✅ Afus() تم تنفيذها، وتم تعطيل أنيماتور اللاعب مؤقتًا.");
}

// ---------------------------------------------------------------- enterrdOOR
AFUS_DEFINE_COMPONENT(enterrdOOR)

void enterrdOOR::describe(Describe<enterrdOOR>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, fade);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
    AFUS_FIELD(d, playerAnimator);
    AFUS_FIELD(d, hasEntered);
}

void enterrdOOR::on_trigger_enter(Collider& other) {
    if (!zones::is_player(other) || hasEntered) return;
    hasEntered = true;
    pass_door(*this, player, fade, playerAnimator, pos, X, Y, Z);
}

}  // namespace afus
