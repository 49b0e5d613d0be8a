// Layers: each layer's time, transitions and events over a frame, and the
// layers' poses blended into one.
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_local.h"
#include "platform/core/check.h"

namespace afus {

namespace {

// Integral of a curve over normalised time a..b of a state, wrapping each
// cycle when it loops and holding still after 1 when it does not.
Vec3 curve_integral(const RootMotionCurve& curve, bool loop, double a, double b) {
    // Clamping both ends to 1 makes time past the end add nothing: from 0.9 to 1.3 covers just 0.9
    // to 1, and from 1.2 to 1.5 gives zero.
    if (!loop) {
        a = std::min(a, 1.0);
        b = std::min(b, 1.0);
        return curve.integral_to(static_cast<float>(b)) - curve.integral_to(static_cast<float>(a));
    }
    // The part-cycle difference may be negative; the whole cycles added below correct it. From 0.8
    // to 2.3, fa is 0 and fb is 2, so the parts give 0.3 - 0.8 and two cycles bring the total to
    // 1.5 cycles.
    double fa = std::floor(a), fb = std::floor(b);
    Vec3 r = curve.integral_to(static_cast<float>(b - fb)) - curve.integral_to(static_cast<float>(a - fa));
    return r + curve.integral_of_cycle() * static_cast<float>(fb - fa);
}

// How many times an event at normalised `e` is passed going from a to b:
// each cycle for looping states, once for the others.
int event_passes(float e, bool loop, double a, double b, bool closed_end) {
    // The window includes a but not b, so an event lying exactly on b is left to the next window,
    // which starts there. closed_end takes it in when no such window will follow.
    if (!loop) return (a <= e && (e < b || (closed_end && e <= b))) ? 1 : 0;
    int n = 0;
    // k is the first cycle, not below 0, whose event lies at or after a. With e 0.25, a 0.9 and b
    // 2.5 it starts at 1, counts 1.25 and 2.25, and stops at 3.25.
    for (double k = std::max(0.0, std::ceil(a - e)); n < kMaxEventPassesPerFrame; k += 1) {
        double p = k + e;
        if (p < b || (closed_end && p <= b)) ++n;
        else break;
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------- transitions

bool Animator::conditions_hold(const Transition& t) const {
    // All conditions must hold, so an empty list passes. Triggers are just read here; a transition
    // that is not taken leaves them set.
    const AnimatorController* c = controller();
    for (const TransitionCondition& cond : t.conditions) {
        const ParamValue& v = params_[static_cast<std::size_t>(cond.parameter)];
        bool is_int = c->parameters[static_cast<std::size_t>(cond.parameter)].type == ParameterType::Int;
        float value = is_int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (cond.op) {
            case ConditionOp::Greater: ok = value > cond.threshold; break;
            case ConditionOp::Less: ok = value < cond.threshold; break;
            // Compares the integer member, which suits the parser's rule that equals and notEquals
            // apply to int parameters alone.
            case ConditionOp::Equals: ok = v.i == static_cast<int>(cond.threshold); break;
            case ConditionOp::NotEquals: ok = v.i != static_cast<int>(cond.threshold); break;
            case ConditionOp::True:
            case ConditionOp::Trigger: ok = v.b; break;
            case ConditionOp::False: ok = !v.b; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called once a transition has been chosen, so that the same trigger cannot start another one in
// the next pass of advance_layer.
void Animator::consume_triggers(const Transition& t) {
    for (const TransitionCondition& cond : t.conditions)
        if (cond.op == ConditionOp::Trigger) params_[static_cast<std::size_t>(cond.parameter)].b = false;
}

// ---------------------------------------------------------------- a layer over one frame

void Animator::collect_events(const StateDef& s, double from, double to, bool closed_end) {
    // Events from the controller are queued before those added to the animator, not sorted by
    // time. An event passed twice is queued twice, and index -1 marks one that comes from the
    // controller.
    for (const AnimationEvent& e : s.events)
        for (int n = event_passes(e.time, s.loop, from, to, closed_end); n > 0; --n) pending_.push_back({&s, &e, -1});
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].state != s.name) continue;
        for (int n = event_passes(events[i].time, s.loop, from, to, closed_end); n > 0; --n)
            pending_.push_back({&s, nullptr, static_cast<int>(i)});
    }
}

void Animator::advance_state(const StateDef& s, const std::vector<float>& w, double from, double to, bool closed_end,
                             float root_weight, bool base_layer) {
    if (to < from) to = from;
    if (!s.events.empty() || !events.empty()) collect_events(s, from, to, closed_end);
    // Events are collected for every layer, but root motion comes from the base layer alone, so
    // upper layers cannot move the character.
    if (!base_layer || !s.has_root_motion || root_weight <= 0) return;
    // Each motion covers its own cycle over the shared normalised time, so
    // its share is its per-cycle displacement scaled by the part covered.
    Vec3 d;
    for (std::size_t i = 0; i < s.motions.size(); ++i) {
        const Motion& m = s.motions[i];
        if (w[i] <= 0 || m.root_motion.empty()) continue;
        // The integral is over normalised time, so the length turns it into seconds. Velocity 3,
        // length 2, weight 0.5 and a quarter cycle give 3 * 0.25 * (0.5 * 2) = 0.75.
        d += curve_integral(m.root_motion, s.loop, from, to) * (w[i] * m.length);
    }
    root_motion_local_ += d * root_weight;
}

void Animator::advance_layer(int layer, float seconds) {
    const LayerDef& def = controller()->layers[static_cast<std::size_t>(layer)];
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const bool base = layer == 0;
    double remaining = seconds;
    // Each pass runs a fade, or runs the state up to its next transition and carries the unused
    // time on. The limit ends chains of instant transitions.
    for (int guard = 0; guard < kMaxTransitionsPerFrame; ++guard) {
        // Every layer is in a state from the moment a controller is set.
        AFUS_ASSERT(run.state >= 0 && static_cast<std::size_t>(run.state) < def.states.size());
        if (run.next >= 0) {
            if (advance_fade(layer, remaining)) return;
            continue;
        }
        const StateDef& cur = def.states[static_cast<std::size_t>(run.state)];
        const std::vector<float>& wc = weights_for(cur, run.weights);

        // The rate is in cycles per second: a 2 second cycle at speed 1 gives 0.5, so 0.1 seconds
        // moves the time by 0.05.
        const double rate = rate_of(cur, wc);
        const double from = run.time;
        const double to = from + rate * remaining;
        const Transition* chosen = nullptr;
        double at = to;
        auto consider = [&](const Transition& t, bool from_any_state) {
            // Without this, an any-state transition whose conditions stay true would restart its
            // own target again and again.
            if (from_any_state && t.target == run.state) return false;
            double point = from;
            if (t.has_exit_time) {
                double e = t.exit_time;
                // Here the exit time is a threshold on the total time run. With e at 1, going from
                // 0.9 to 1.1 leaves at 1, while starting from 1.4 leaves at once.
                if (!cur.loop || e >= 1) {
                    if (to + kTimeEpsilon < e) return false;
                    point = std::max(from, e);
                } else {
                    // Looping with an exit time inside the cycle: once per cycle, at that point.
                    double k = std::floor(from - e) + 1;
                    // k picks the first exit point strictly after from. With e 0.75, from 1.5
                    // gives 1.75, but from 1.75 gives 2.75.
                    if (k + e > to + kTimeEpsilon) return false;
                    point = k + e;
                }
            }
            if (!conditions_hold(t)) return false;
            chosen = &t;
            at = point;
            return true;
        };
        // List order is priority: the first transition that qualifies wins, and any-state ones
        // come before the state's own.
        for (const Transition& t : def.any_state)
            if (consider(t, true)) break;
        if (!chosen)
            for (const Transition& t : cur.transitions)
                if (consider(t, false)) break;

        if (!chosen) {
            advance_state(cur, wc, from, to, false, 1, base);
            run.time = to;
            return;
        }
        // The state is left at this point, so the end is closed and an event lying exactly there
        // still fires.
        advance_state(cur, wc, from, at, true, 1, base);
        run.time = at;
        // At rate 0.5, going from 0.9 to 1 uses 0.2 seconds. The clamp covers a point up to
        // kTimeEpsilon past the frame's end; at rate 0 no time is used.
        remaining = rate > 0 ? std::max(0.0, remaining - (at - from) / rate) : remaining;
        consume_triggers(*chosen);
        // A fraction is taken of the cycle being left: 0.25 of a 2 second cycle fades for 0.5
        // seconds.
        float fade = chosen->duration_is_fraction ? chosen->duration * blended_length(cur, wc) : chosen->duration;
        start_fade(layer, chosen->target, fade, chosen->offset);
    }
}

// ---------------------------------------------------------------- the layers' pose

PoseHints Animator::pose() const {
    PoseHints result;
    const AnimatorController* c = controller();
    if (!c) return result;
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const LayerDef& def = c->layers[li];
        const LayerRun& run = layers_[li];
        PoseHints lp = state_pose(def.states[static_cast<std::size_t>(run.state)], run.weights);
        // Testing the duration keeps an instant fade from dividing by zero.
        if (run.next >= 0 && run.fade_duration > 0)
            lp = PoseHints::blend(lp, state_pose(def.states[static_cast<std::size_t>(run.next)], run.next_weights),
                                  run.fade_elapsed / run.fade_duration);
        // The base layer replaces the empty result whatever its weight; later layers blend over
        // what lies below them.
        result = li == 0 ? lp : PoseHints::blend(result, lp, def.weight);
    }
    return result;
}

float Animator::pose_phase() const {
    if (layers_.empty()) return 0;
    const LayerRun& run = layers_[0];
    const StateDef& s = controller()->layers[0].states[static_cast<std::size_t>(run.state)];
    // A looping state drops its whole cycles, so 2.3 gives 0.3, while others stay at 1 once
    // finished. During a fade this is still the phase of the state being left.
    if (!s.loop) return static_cast<float>(std::min(run.time, 1.0));
    return static_cast<float>(run.time - std::floor(run.time));
}

}  // namespace afus
