/*
 * Chains a second jump onto the first when the player enters the volume. An entry in the last part
 * of the jump cycle starts it at once; an earlier one sets waitForJumpEnd, and update() polls
 * until that part is reached or the state is left. Both paths go through start_second_jump(),
 * which defers the placement by a frame.
 */
#include "player/jump_trigger.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

namespace {
// The landing point of the one level built around this jump, world metres.
constexpr float kLandingX = 422.4f;
constexpr float kLandingY = -10.53f;
}  // namespace

AFUS_DEFINE_COMPONENT(JumpTrigger)

void JumpTrigger::describe(Describe<JumpTrigger>& d) {
    AFUS_FIELD(d, anim);
    AFUS_FIELD(d, oo);
    AFUS_FIELD(d, jumpAnimName);
    AFUS_FIELD(d, secondAnimName);
    AFUS_FIELD(d, triggerThreshold);
    AFUS_FIELD(d, waitForJumpEnd);
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, op);
}

// Whole cycles are dropped: 2.85 leaves 0.15, which is within the default threshold of 0.2. At
// exactly 1.0 a new cycle counts as begun, so the result is 1, not 0.
float JumpTrigger::remaining_of_cycle(float normalized_time) { return 1.0f - std::fmod(normalized_time, 1.0f); }

void JumpTrigger::start() {
    if (!audioSource) audioSource = object().get_component<AudioSource>();
}

void JumpTrigger::start_second_jump(Animator& a) {
    a.play_from(secondAnimName, 0.0f);
    start_sequence(place_player());
}

void JumpTrigger::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    Animator* a = anim.get();
    if (!a) return;
    if (!a->is_in_state(jumpAnimName)) {
        log_message("❌ اللاعب ليس في حركة القفز — تجاهل");
        return;
    }
    if (remaining_of_cycle(a->normalized_time()) <= triggerThreshold) {
        start_second_jump(*a);
        if (Animator* level = oo.get()) level->play("1");
        log_message("✅ الشرط تحقق — تم تشغيل الحركة الثانية");
    } else {
        log_message("⏳ الشرط لم يتحقق — انتظر حتى يقترب من النهاية");
        waitForJumpEnd = true;
    }
}

void JumpTrigger::update() {
    if (!waitForJumpEnd) return;
    Animator* a = anim.get();
    if (!a) return;
    // Without this, a wait left over from an abandoned jump could fire during a later one.
    if (!a->is_in_state(jumpAnimName)) {
        waitForJumpEnd = false;
        return;
    }
    if (remaining_of_cycle(a->normalized_time()) > triggerThreshold) return;
    start_second_jump(*a);
    log_message("🚀 وصلنا لآخر 20% — تم تشغيل الحركة الثانية");
    waitForJumpEnd = false;
}

Sequence JumpTrigger::place_player() {
    co_await next_frame();
    if (Object* p = Player.get()) {
        // Depth is read after the one-frame wait, so movement made in between is kept.
        const float z = p->transform().position().z;
        p->transform().set_position({kLandingX, kLandingY, z});
    }
    // The sound does not depend on the player being found.
    if (AudioSource* source = audioSource.get(); source && !op.empty()) source->play_one_shot(op);
}

}  // namespace afus
