#include "platform/animation/pose_rig.h"

#include <algorithm>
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
// Two-piece limbs. A crouch folds the shins back twice as far as the thighs
// go forward, so the feet stay under the hips; a tuck folds them further.
// The leg swinging behind bends its knee and swinging arms bend their
// elbows, as a runner's do.
constexpr float kTuckKneeDegrees = 120;
constexpr float kStrideKnee = 1.2f;      // of the leg's backward swing
constexpr float kSwingElbow = 1.2f;      // of the arm swing
constexpr float kMaxBend = 160;
constexpr float kTailCurl = 0.5f;        // of armsUp and of the sweep

// About the body's x axis: positive tips +y towards +z (forward), so a
// hanging limb swings back and an upright torso leans forward.
Quat pitch(float degrees) { return Quat::angle_axis(degrees, Vec3::right()); }

// A turn and a shift of the body's frame: where a part goes from its rest.
struct Rigid {
    Quat q;
    Vec3 t;
    Rigid then(const Rigid& outer) const { return {outer.q * q, outer.q * t + outer.t}; }
};
Rigid turn_about(Vec3 pivot, Quat q) { return {q, pivot - q * pivot}; }
Rigid shift(Vec3 by) { return {Quat{}, by}; }

// One end of a unit-high limb scaled to its length: +1 its top, -1 its bottom.
Vec3 end_of(const Vec3& rest_position, const Quat& rest_rotation, const Vec3& rest_scale, float side) {
    return rest_position + rest_rotation * Vec3{0, side * 0.5f * rest_scale.y, 0};
}

float bend(float degrees) { return std::clamp(degrees, 0.0f, kMaxBend); }

// How far a foot rises when its thigh turns by `thigh` and its shin by
// `shin` (both from hanging straight down). Past the horizontal a piece
// counts as horizontal: the body does not sink below its hips.
float foot_rise(float thigh_length, float thigh, float shin_length, float shin) {
    auto rise = [](float length, float degrees) {
        return length * (1 - std::cos(std::min(90.0f, std::fabs(degrees)) * kDegToRad));
    };
    return rise(thigh_length, thigh) + rise(shin_length, shin);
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
        .field("handProp", &PoseRig::hand_prop)
        .field("shinLeft", &PoseRig::shin_left)
        .field("shinRight", &PoseRig::shin_right)
        .field("forearmLeft", &PoseRig::forearm_left)
        .field("forearmRight", &PoseRig::forearm_right)
        .field("legs", &PoseRig::legs)
        .field("wingLeft", &PoseRig::wing_left)
        .field("wingRight", &PoseRig::wing_right)
        .field("tail", &PoseRig::tail);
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
        case HandProp: return hand_prop;
        case ShinLeft: return shin_left;
        case ShinRight: return shin_right;
        case ForearmLeft: return forearm_left;
        case ForearmRight: return forearm_right;
        case WingLeft: return wing_left;
        case WingRight: return wing_right;
        default: return tail;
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

PoseRig::Rest PoseRig::read_rest(Object* o) {
    Rest r;
    if (o) {
        r.position = o->transform().local_position();
        r.rotation = o->transform().local_rotation();
        r.scale = o->transform().local_scale();
        r.known = true;
    }
    return r;
}

void PoseRig::start() {
    for (int i = 0; i < PartCount; ++i) rest_[i] = read_rest(part(i).get());
    leg_rest_.clear();
    for (ObjectRef& leg : legs) leg_rest_.push_back(read_rest(leg.get()));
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

    // ---- legs: thighs (or one-piece legs) about the hips, shins about the knees
    const float crouch_fold = kCrouchLegDegrees * crouch;
    const float fold = std::min(kMaxLegFold, kTuckLegDegrees * tuck + crouch_fold);
    // Legs and arms in opposition: the left leg forward with the right arm.
    const float leg_swing[2] = {-h.stride * s, h.stride * s};  // positive: behind
    float leg_angle[2], knee[2];
    float lowest_rise = -1;
    int legs_known = 0;
    Vec3 hips;
    for (int k = 0; k < 2; ++k) {
        leg_angle[k] = leg_swing[k] - fold;
        const float trailing = kStrideKnee * std::max(0.0f, leg_swing[k]);
        knee[k] = bend(h.knee + 2 * crouch_fold + kTuckKneeDegrees * tuck + trailing);
        const Rest& r = rest_[LegLeft + k];
        if (!r.known) continue;
        hips += end_of(r.position, r.rotation, r.scale, 1);
        ++legs_known;
        // Swinging or folding a leg raises its foot; the body comes down until
        // the lower foot is on the ground again (a runner's bob). Tucking
        // happens in the air and does not count.
        const Rest& shin = rest_[ShinLeft + k];
        const float thigh_on_ground = leg_swing[k] - crouch_fold;
        const float knee_on_ground = bend(h.knee + 2 * crouch_fold + trailing);
        const float rise = foot_rise(r.scale.y, thigh_on_ground, shin.known ? shin.scale.y : 0,
                                     thigh_on_ground + knee_on_ground);
        if (lowest_rise < 0 || rise < lowest_rise) lowest_rise = rise;
    }
    if (legs_known > 0) {
        hips = hips / static_cast<float>(legs_known);
        hips.x = 0;
    } else if (rest_[Torso].known) {
        hips = rest_[Torso].position;
    }
    const Vec3 drop{0, -std::max(0.0f, lowest_rise), 0};

    // ---- arms: upper arms about the shoulders, forearms about the elbows
    const float raise = -std::min(180.0f, h.arms_up + h.arm_reach);
    const float sweep = h.swing * std::sin(kPi * clamp01(a->pose_phase()));
    const float arm_angle[2] = {h.arm_swing * s + raise, -h.arm_swing * s + raise - sweep};
    const float elbow = bend(h.elbow + kSwingElbow * std::fabs(h.arm_swing));

    // ---- the whole body: lean about the hips, then lying, lifted by half its depth
    const Rigid upper = turn_about(hips, pitch(lean));
    const float half_depth = rest_[Torso].known ? 0.5f * rest_[Torso].scale.z : 0.1f;
    const Rigid outer = shift(drop).then(turn_about(Vec3{}, pitch(lie_angle))).then(shift({0, lie * half_depth, 0}));

    Rigid leg_turn[2], shin_turn[2], arm_turn[2], forearm_turn[2];
    for (int k = 0; k < 2; ++k) {
        const Rest& leg = rest_[LegLeft + k];
        leg_turn[k] = turn_about(end_of(leg.position, leg.rotation, leg.scale, 1), pitch(leg_angle[k]));
        const Rest& shin = rest_[ShinLeft + k];
        shin_turn[k] = turn_about(end_of(shin.position, shin.rotation, shin.scale, 1), pitch(knee[k])).then(leg_turn[k]);
        const Rest& arm = rest_[ArmLeft + k];
        arm_turn[k] = turn_about(end_of(arm.position, arm.rotation, arm.scale, 1), pitch(arm_angle[k])).then(upper);
        const Rest& fore = rest_[ForearmLeft + k];
        forearm_turn[k] = turn_about(end_of(fore.position, fore.rotation, fore.scale, 1), pitch(-elbow)).then(arm_turn[k]);
    }

    auto place = [&outer](Object& o, const Rest& r, const Rigid& local) {
        const Rigid f = local.then(outer);
        o.transform().set_local_position(f.q * r.position + f.t);
        o.transform().set_local_rotation(f.q * r.rotation);
    };

    const float beat = h.flap * s;
    const float curl = kTailCurl * (h.arms_up + sweep);
    for (int i = 0; i < PartCount; ++i) {
        const Rest& r = rest_[i];
        Object* o = r.known ? part(i).get() : nullptr;
        if (!o) continue;
        Rigid local = upper;
        switch (i) {
            case LegLeft: case LegRight: local = leg_turn[i - LegLeft]; break;
            case ShinLeft: case ShinRight: local = shin_turn[i - ShinLeft]; break;
            case ArmLeft: case ArmRight: local = arm_turn[i - ArmLeft]; break;
            case ForearmLeft: case ForearmRight: local = forearm_turn[i - ForearmLeft]; break;
            case HandProp: local = rest_[ForearmRight].known ? forearm_turn[1] : arm_turn[1]; break;
            case WingLeft: case WingRight: {
                // The inner end is the one nearer the body's middle.
                const Vec3 half = r.rotation * Vec3{0.5f * r.scale.x, 0, 0};
                const Vec3 inner = std::fabs((r.position + half).x) < std::fabs((r.position - half).x)
                                       ? r.position + half : r.position - half;
                // Both tips rise together: mirrored turns about the forward axis.
                const float side = i == WingRight ? 1.0f : -1.0f;
                local = turn_about(inner, Quat::angle_axis(side * beat, Vec3::forward())).then(upper);
                break;
            }
            case Tail:
                local = turn_about(end_of(r.position, r.rotation, r.scale, -1), pitch(curl)).then(upper);
                break;
            default: break;
        }
        place(*o, r, local);
    }

    const std::size_t extra = std::min(legs.size(), leg_rest_.size());
    for (std::size_t i = 0; i < extra; ++i) {
        const Rest& r = leg_rest_[i];
        Object* o = r.known ? legs[i].get() : nullptr;
        if (!o) continue;
        place(*o, r, turn_about(end_of(r.position, r.rotation, r.scale, 1), pitch(leg_swing[i % 2])));
    }
}

}  // namespace afus
