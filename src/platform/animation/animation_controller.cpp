/*
 * Evaluates root-motion velocity curves, mixes pose hints and turns state and parameter names into
 * indices. A curve stores its integral at each key on construction, so integral_to needs only a
 * binary search and one partial segment. The look-ups answer -1 for an unknown name.
 */
#include "platform/animation/animation_controller.h"

#include <algorithm>

namespace afus {

const char* parameter_type_name(ParameterType type) {
    switch (type) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

// ---------------------------------------------------------------- root motion

RootMotionCurve::RootMotionCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    integral_at_key_.resize(keys_.size());
    if (keys_.empty()) return;
    // Before the first key the first velocity holds.
    Vec3 acc = keys_[0].velocity * keys_[0].time;
    integral_at_key_[0] = acc;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        float span = keys_[i].time - keys_[i - 1].time;
        // Trapezoid area, exact for linear velocity: speeds 2 at time 0.25 and 4 at 0.75 start at
        // 0.5 and add (2 + 4) * 0.25 = 1.5, giving 2.
        acc += (keys_[i - 1].velocity + keys_[i].velocity) * (0.5f * span);
        integral_at_key_[i] = acc;
    }
    // Has to follow the loop, since integral_to reads the finished table; the example gives 2 + 4
    // * 0.25 = 3.
    cycle_integral_ = integral_to(1.0f);
}

Vec3 RootMotionCurve::velocity_at(float t) const {
    if (keys_.empty()) return {};
    if (t <= keys_.front().time) return keys_.front().velocity;
    if (t >= keys_.back().time) return keys_.back().velocity;
    // The end checks leave t strictly inside the keys, so both neighbours exist and their times
    // differ, even when keys share a time.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    float u = (t - a.time) / (b.time - a.time);
    return a.velocity + (b.velocity - a.velocity) * u;
}

Vec3 RootMotionCurve::integral_to(float t) const {
    if (keys_.empty()) return {};
    // Covers one cycle at most: 2.5 gives the same result as 1.
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= keys_.front().time) return keys_.front().velocity * t;
    if (t >= keys_.back().time) return integral_at_key_.back() + keys_.back().velocity * (t - keys_.back().time);
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.time; });
    std::size_t i = static_cast<std::size_t>(it - keys_.begin()) - 1;
    const Key& a = keys_[i];
    const Key& b = keys_[i + 1];
    float span = b.time - a.time;
    float d = t - a.time;
    // Exact integral of the linear segment from a.time to t.
    Vec3 slope = (b.velocity - a.velocity) / span;
    // With the constructor's example keys, t = 0.5 gives 0.5 + 2 * 0.25 + 4 * 0.03125 = 1.125.
    return integral_at_key_[i] + a.velocity * d + slope * (0.5f * d * d);
}

// ---------------------------------------------------------------- pose hints

PoseHints PoseHints::blend(const PoseHints& a, const PoseHints& b, float t) {
    // A hint missing from this list would stay 0 in the result, so a new field needs a line here
    // and in add_scaled.
    PoseHints r;
    r.stride = lerp(a.stride, b.stride, t);
    r.arm_swing = lerp(a.arm_swing, b.arm_swing, t);
    r.lean = lerp(a.lean, b.lean, t);
    r.crouch = lerp(a.crouch, b.crouch, t);
    r.tuck = lerp(a.tuck, b.tuck, t);
    r.arms_up = lerp(a.arms_up, b.arms_up, t);
    r.arm_reach = lerp(a.arm_reach, b.arm_reach, t);
    r.swing = lerp(a.swing, b.swing, t);
    r.lie = lerp(a.lie, b.lie, t);
    r.knee = lerp(a.knee, b.knee, t);
    r.elbow = lerp(a.elbow, b.elbow, t);
    r.flap = lerp(a.flap, b.flap, t);
    return r;
}

// Accumulates in place: starting from zeroed hints, weights that sum to 1 give a weighted average.
void PoseHints::add_scaled(const PoseHints& p, float w) {
    stride += p.stride * w;
    arm_swing += p.arm_swing * w;
    lean += p.lean * w;
    crouch += p.crouch * w;
    tuck += p.tuck * w;
    arms_up += p.arms_up * w;
    arm_reach += p.arm_reach * w;
    swing += p.swing * w;
    lie += p.lie * w;
    knee += p.knee * w;
    elbow += p.elbow * w;
    flap += p.flap * w;
}

// ---------------------------------------------------------------- look-ups

int LayerDef::find_state(std::string_view name) const {
    // A filled index is taken as complete, so a miss skips the scan; the scan returns the first of
    // equal names.
    if (!index_.empty()) {
        auto it = index_.find(name);
        return it == index_.end() ? -1 : it->second;
    }
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::find_parameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace afus
