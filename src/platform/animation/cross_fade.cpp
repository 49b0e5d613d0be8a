// Cross-fades: for a while a layer plays two states, the current one
// fading out and the next fading in; the next becomes current at the end.
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/animation/animation_local.h"
#include "platform/core/check.h"

namespace afus {

void Animator::start_fade(int layer, int target, float seconds, double target_time) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // The negated test also catches NaN, so a fade is only recorded with a positive duration,
    // which advance_fade divides by.
    if (!(seconds > 0)) {
        enter_state(run, target, target_time);
        return;
    }
    run.next = target;
    run.next_time = target_time;
    run.fade_elapsed = 0;
    run.fade_duration = seconds;
    run.next_weights.state = nullptr;
}

// A request during a fade drops the state fading in: going from A to B, asking for C fades from A,
// and asking for A just plays A on from its present time.
void Animator::cross_fade_seconds(std::string_view name, float seconds, int layer) {
    int s = resolve_state(name, layer, __func__);
    if (s < 0) return;
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // With zero seconds the call goes on, so a pending fade can be cut short by entering its
    // target at once.
    if (run.next == s && seconds > 0) return;  // already on its way there
    run.next = -1;
    if (run.state == s) return;                // already current: nothing to fade to
    start_fade(layer, s, seconds, 0);
}

// The fraction is of the current state's length: 0.25 of a 2 s state fades for 0.5 s.
void Animator::cross_fade_fraction(std::string_view name, float fraction, int layer) {
    if (!layer_def(layer)) return;
    cross_fade_seconds(name, fraction * current_state_length(layer), layer);
}

// The target keeps the time it reached while fading in, so it plays on without restarting.
void Animator::finish_fade(LayerRun& run) {
    AFUS_ASSERT(run.next >= 0);
    int target = run.next;
    double t = run.next_time;
    std::swap(run.weights, run.next_weights);
    run.next = -1;
    run.state = target;
    run.time = t;
    run.fade_elapsed = run.fade_duration = 0;
}

// Takes the time it plays out of remaining. False means the fade ended with time left for the new
// current state: 0.25 s into a 0.3 s fade, a 0.1 s step uses 0.05 and leaves 0.05.
bool Animator::advance_fade(int layer, double& remaining) {
    // Both states play; the fade's own transitions wait until it ends.
    const LayerDef& def = controller()->layers[static_cast<std::size_t>(layer)];
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const bool base = layer == 0;
    const StateDef& cur = def.states[static_cast<std::size_t>(run.state)];
    const std::vector<float>& wc = weights_for(cur, run.weights);
    const StateDef& nxt = def.states[static_cast<std::size_t>(run.next)];
    const std::vector<float>& wn = weights_for(nxt, run.next_weights);
    double used = std::min<double>(remaining, run.fade_duration - run.fade_elapsed);
    // The blend is taken at the middle of the step; in that example 0.275 / 0.3, about 0.92.
    float mid = static_cast<float>((run.fade_elapsed + used * 0.5) / run.fade_duration);
    double a = run.time, b = a + rate_of(cur, wc) * used;
    advance_state(cur, wc, a, b, false, 1 - mid, base);
    run.time = b;
    double na = run.next_time, nb = na + rate_of(nxt, wn) * used;
    advance_state(nxt, wn, na, nb, false, mid, base);
    run.next_time = nb;
    run.fade_elapsed += static_cast<float>(used);
    remaining -= used;
    // The tolerance keeps float rounding from leaving a sliver of fade for another step.
    if (run.fade_elapsed + kTimeEpsilon < run.fade_duration) return true;
    finish_fade(run);
    return remaining <= 0;
}

}  // namespace afus
