#include "platform/animation/pose_rig.h"

#include <cmath>

#include "platform/core/check.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PoseRig)

namespace {

// Degrees at full hint. Stride, arm swing, lean, arms up, reach and swing are
// already degrees; these turn the 0..1 hints into angles.
constexpr float kTuckLegDegrees = 80;    // knees to the chest
constexpr float kCrouchLegDegrees = 70;  // one-piece legs fold forward, hips drop to keep the feet down
constexpr float kMaxLegFold = 120;
constexpr float kLieDegrees = 90;

// About the body's x axis: positive tips +y towards +z (forward), so a
// hanging limb swings back and an upright torso leans forward.
Quat pitch(float degrees) { return Quat::angle_axis(degrees, Vec3::right()); }

Vec3 turn_about(Vec3 point, Vec3 pivot, Quat q) { return pivot + q * (point - pivot); }

// The top of a unit-high limb scaled to its length.
Vec3 joint_of(const Vec3& rest_position, const Vec3& rest_scale) {
    return rest_position + Vec3{0, 0.5f * rest_scale.y, 0};
}

}  // namespace

void PoseRig::describe(Describe<PoseRig>& d) {
    d.field("animator", &PoseRig::animator)
        .field("torso", &PoseRig::torso)
        .field("head", &PoseRig::head)
        .field("legLeft", &PoseRig::leg_left)
        .field("legRight", &PoseRig::leg_right)
        .field("armLeft", &PoseRig::arm_left)
        .field("armRight", &PoseRig::arm_right)
        .field("headProp", &PoseRig::head_prop)
        .field("handProp", &PoseRig::hand_prop);
}

ObjectRef& PoseRig::part(int i) {
    AFUS_ASSERT(i >= 0 && i < PartCount);
    switch (i) {
        case Torso: return torso;
        case Head: return head;
        case LegLeft: return leg_left;
        case LegRight: return leg_right;
        case ArmLeft: return arm_left;
        case ArmRight: return arm_right;
        case HeadProp: return head_prop;
        default: return hand_prop;
    }
}

Animator* PoseRig::find_animator() {
    if (Animator* a = animator.get()) return a;
    for (Object* o = &object(); o; o = o->parent()) {
        if (Animator* a = o->get_component<Animator>()) {
            animator = a;
            return a;
        }
    }
    return nullptr;
}

void PoseRig::start() {
    for (int i = 0; i < PartCount; ++i) {
        Rest& r = rest_[i];
        r = {};
        if (Object* o = part(i).get()) {
            r.position = o->transform().local_position();
            r.rotation = o->transform().local_rotation();
            r.scale = o->transform().local_scale();
            r.known = true;
        }
    }
    find_animator();
}

void PoseRig::advance_phase(const Animator& a) {
    // The name's address identifies the state without comparing text.
    const void* state = &a.current_state_name();
    const float t = a.normalized_time();
    float d = 0;
    if (state == last_state_ && t >= last_time_) {
        d = t - last_time_;
    } else {
        // A new state starts its own time at 0 (or wherever it was forced);
        // the stride goes on at the new state's pace instead of jumping.
        const float length = a.current_state_length();
        if (length > 0) d = world().time().delta_time * a.speed() / length;
    }
    last_state_ = state;
    last_time_ = t;
    if (!(d > 0)) return;
    stride_phase_ += std::min(d, 1.0f);
    stride_phase_ -= std::floor(stride_phase_);
}

void PoseRig::late_update() {
    Animator* a = find_animator();
    if (!a || !a->controller()) return;
    advance_phase(*a);
    const PoseHints h = a->pose();

    const float s = std::sin(2 * kPi * stride_phase_);
    const float lie = clamp01(h.lie);
    const float crouch = clamp01(h.crouch);
    const float tuck = clamp01(h.tuck);
    // Lying, the lean's sign says which way the body fell; it no longer bends it.
    const float lean = h.lean * (1 - lie);
    const float lie_angle = kLieDegrees * lie * (h.lean < 0 ? -1.0f : 1.0f);

    const float crouch_fold = kCrouchLegDegrees * crouch;
    const float fold = std::min(kMaxLegFold, kTuckLegDegrees * tuck + crouch_fold);
    float leg_length = 0;
    int legs = 0;
    Vec3 hips;
    for (int i : {LegLeft, LegRight}) {
        if (!rest_[i].known) continue;
        leg_length += rest_[i].scale.y;
        hips += joint_of(rest_[i].position, rest_[i].scale);
        ++legs;
    }
    if (legs > 0) {
        leg_length /= static_cast<float>(legs);
        hips = hips / static_cast<float>(legs);
        hips.x = 0;
    } else if (rest_[Torso].known) {
        hips = rest_[Torso].position;
    }
    // Legs and arms in opposition: the left leg forward with the right arm.
    const float leg_angle[2] = {-h.stride * s - fold, h.stride * s - fold};
    // Swinging or folding a one-piece leg raises its foot; the body comes down
    // until the lower foot is on the ground again (a runner's bob). Tucking
    // happens in the air and does not count.
    const float ground_cos = std::max(std::cos(std::min(90.0f, std::fabs(-h.stride * s - crouch_fold)) * kDegToRad),
                                      std::cos(std::min(90.0f, std::fabs(h.stride * s - crouch_fold)) * kDegToRad));
    const Vec3 drop{0, -leg_length * (1 - ground_cos), 0};
    const float raise = -std::min(180.0f, h.arms_up + h.arm_reach);
    const float sweep = h.swing * std::sin(kPi * clamp01(a->pose_phase()));
    const float arm_angle[2] = {h.arm_swing * s + raise, -h.arm_swing * s + raise - sweep};

    const Quat upper = pitch(lean);
    const Quat whole = pitch(lie_angle);
    const float half_depth = rest_[Torso].known ? 0.5f * rest_[Torso].scale.z : 0.1f;
    const Vec3 lift{0, lie * half_depth, 0};

    Quat arm_turn[2] = {pitch(arm_angle[0]), pitch(arm_angle[1])};
    Vec3 shoulder[2];
    for (int k = 0; k < 2; ++k) {
        const Rest& r = rest_[ArmLeft + k];
        shoulder[k] = r.known ? joint_of(r.position, r.scale) : Vec3{};
    }

    for (int i = 0; i < PartCount; ++i) {
        const Rest& r = rest_[i];
        Object* o = r.known ? part(i).get() : nullptr;
        if (!o) continue;
        Vec3 p;
        Quat q;
        if (i == LegLeft || i == LegRight) {
            const Quat turn = pitch(leg_angle[i - LegLeft]);
            const Vec3 joint = joint_of(r.position, r.scale);
            p = turn_about(r.position, joint, turn);
            q = turn * r.rotation;
        } else {
            p = r.position;
            q = r.rotation;
            const int arm = i == ArmLeft ? 0 : (i == ArmRight || i == HandProp) ? 1 : -1;
            if (arm >= 0) {
                p = turn_about(p, shoulder[arm], arm_turn[arm]);
                q = arm_turn[arm] * q;
            }
            p = turn_about(p, hips, upper);
            q = upper * q;
        }
        p += drop;
        o->transform().set_local_position(whole * p + lift);
        o->transform().set_local_rotation(whole * q);
    }
}

}  // namespace afus
