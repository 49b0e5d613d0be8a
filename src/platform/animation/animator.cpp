#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_local.h"
#include "platform/animation/animation_system.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(Animator)

namespace {

// Zero-length transitions that keep firing (A to B to A with both conditions
// true) stop here instead of spinning inside one frame.
constexpr int kMaxTransitionsPerFrame = 8;
// A very fast state over a long frame still fires each looping event a
// bounded number of times.
constexpr int kMaxEventPassesPerFrame = 8;
constexpr double kTimeEpsilon = 1e-6;

const std::string& empty_string() {
    static const std::string s;
    return s;
}

// Integral of a curve over normalised time a..b of a state, wrapping each
// cycle when it loops and holding still after 1 when it does not.
Vec3 curve_integral(const RootMotionCurve& curve, bool loop, double a, double b) {
    if (!loop) {
        a = std::min(a, 1.0);
        b = std::min(b, 1.0);
        return curve.integral_to(static_cast<float>(b)) - curve.integral_to(static_cast<float>(a));
    }
    double fa = std::floor(a), fb = std::floor(b);
    Vec3 r = curve.integral_to(static_cast<float>(b - fb)) - curve.integral_to(static_cast<float>(a - fa));
    return r + curve.integral_of_cycle() * static_cast<float>(fb - fa);
}

// How many times an event at normalised `e` is passed going from a to b:
// each cycle for looping states, once for the others.
int event_passes(float e, bool loop, double a, double b, bool closed_end) {
    if (!loop) return (a <= e && (e < b || (closed_end && e <= b))) ? 1 : 0;
    int n = 0;
    for (double k = std::max(0.0, std::ceil(a - e)); n < kMaxEventPassesPerFrame; k += 1) {
        double p = k + e;
        if (p < b || (closed_end && p <= b)) ++n;
        else break;
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------- scene fields

Value FieldTraits<ControllerAsset>::to_value(const ControllerAsset& m) {
    return m.path.empty() ? Value() : Value::string(m.path);
}

std::string FieldTraits<ControllerAsset>::from_value(ControllerAsset& m, const Value& v) {
    if (v.is_null()) {
        m = {};
        return {};
    }
    if (v.kind() != Value::Kind::String) return expected_got("an asset path", v);
    std::string path = v.as_string();
    if (path.rfind("asset:", 0) == 0) path.erase(0, 6);
    if (path.empty()) {
        m = {};
        return {};
    }
    std::string error;
    auto controller = load_controller(path, error);
    if (!controller) return error;
    m.path = std::move(path);
    m.controller = std::move(controller);
    return {};
}

void AnimationEventBinding::describe(Describe<AnimationEventBinding>& d) {
    d.field("state", &AnimationEventBinding::state)
        .field("time", &AnimationEventBinding::time)
        .field("call", &AnimationEventBinding::call);
}

void Animator::describe(Describe<Animator>& d) {
    d.property("controller", &Animator::controller_asset, &Animator::set_controller_asset)
        .field("avatar", &Animator::avatar_)
        .field("applyRootMotion", &Animator::apply_root_motion)
        .property("speed", &Animator::speed, &Animator::set_speed)
        .field("unscaledTime", &Animator::unscaled_time)
        .field("events", &Animator::events)
        .method("Play", &Animator::play_named)
        .method("SetTrigger", &Animator::set_trigger_named)
        .method("ResetTrigger", &Animator::reset_trigger_named);
}

Animator::Animator() = default;

Animator::~Animator() {
    if (system_ && system_slot_ >= 0) system_->remove(*this);
}

void Animator::on_enable() {
    system_ = &world().system<AnimationSystem>();
    system_->add(*this);
}

void Animator::on_disable() {
    if (system_) system_->remove(*this);
}

// ---------------------------------------------------------------- warnings

bool Animator::first_warning(char kind, std::string_view name) const {
    for (const std::string& w : warned_)
        if (w.size() == name.size() + 1 && w[0] == kind && std::string_view(w).substr(1) == name) return false;
    std::string key(1, kind);
    key += name;
    warned_.push_back(std::move(key));
    return true;
}

std::string Animator::owner_label() const {
    std::string s = "Animator";
    if (!handle().is_null()) s += " on \"" + object().name() + "\"";
    if (controller()) s += " (" + controller()->file + ")";
    return s;
}

const LayerDef* Animator::layer_def(int layer) const {
    const AnimatorController* c = controller();
    if (!c) return nullptr;
    if (layer < 0 || layer >= static_cast<int>(c->layers.size())) {
        if (first_warning('L', std::to_string(layer)))
            log_warning(owner_label() + ": no layer " + std::to_string(layer) + " (it has " +
                        std::to_string(c->layers.size()) + ")");
        return nullptr;
    }
    return &c->layers[static_cast<std::size_t>(layer)];
}

const StateDef* Animator::state_def(int layer, int state) const {
    const LayerDef* def = layer_def(layer);
    if (!def || state < 0) return nullptr;
    return &def->states[static_cast<std::size_t>(state)];
}

int Animator::resolve_state(std::string_view name, int layer, const char* call) {
    const LayerDef* def = layer_def(layer);
    if (!def) return -1;
    int s = def->find_state(name);
    if (s < 0 && first_warning('S', name))
        log_warning(owner_label() + ": " + call + ": no state \"" + std::string(name) + "\" in layer \"" + def->name + "\"");
    return s;
}

int Animator::resolve_parameter(std::string_view name, ParameterType type, const char* call) const {
    const AnimatorController* c = controller();
    if (!c) return -1;
    int p = c->find_parameter(name);
    if (p < 0) {
        if (first_warning('P', name))
            log_warning(owner_label() + ": " + call + ": no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    ParameterType actual = c->parameters[static_cast<std::size_t>(p)].type;
    if (actual != type) {
        if (first_warning('T', name))
            log_warning(owner_label() + ": " + call + ": parameter \"" + std::string(name) + "\" is a " +
                        parameter_type_name(actual) + ", not a " + parameter_type_name(type));
        return -1;
    }
    return p;
}

// ---------------------------------------------------------------- controller

void Animator::set_controller_asset(ControllerAsset asset) {
    if (asset.controller == controller_.controller) {
        controller_.path = asset.path;
        return;
    }
    std::string path = std::move(asset.path);
    set_controller(std::move(asset.controller));
    controller_.path = std::move(path);
}

bool Animator::set_controller_path(std::string_view asset_path) {
    std::string error;
    auto c = load_controller(asset_path, error);
    if (!c) {
        if (first_warning('C', asset_path)) log_error(owner_label() + ": " + error);
        return false;
    }
    set_controller(std::move(c));
    controller_.path = std::string(asset_path);
    if (controller_.path.rfind("asset:", 0) == 0) controller_.path.erase(0, 6);
    return true;
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> c) {
    if (c == controller_.controller) return;
    // The old controller stays alive until the carried-over values are read.
    std::shared_ptr<const AnimatorController> previous = std::move(controller_.controller);
    std::vector<ParamValue> old_params = std::move(params_);
    std::vector<LayerRun> old_layers = std::move(layers_);
    controller_.controller = std::move(c);
    controller_.path.clear();
    reset_runtime(previous.get(), old_params, old_layers);
}

void Animator::reset_runtime(const AnimatorController* previous, const std::vector<ParamValue>& old_params,
                             const std::vector<LayerRun>& old_layers) {
    params_.clear();
    layers_.clear();
    const AnimatorController* c = controller();
    if (!c) return;
    params_.resize(c->parameters.size());
    for (std::size_t i = 0; i < c->parameters.size(); ++i) {
        const ParameterDef& p = c->parameters[i];
        params_[i].f = p.default_float;
        params_[i].i = p.default_int;
        params_[i].b = p.default_bool;
        if (!previous) continue;
        int j = previous->find_parameter(p.name);
        if (j >= 0 && previous->parameters[static_cast<std::size_t>(j)].type == p.type &&
            static_cast<std::size_t>(j) < old_params.size())
            params_[i] = old_params[static_cast<std::size_t>(j)];
    }
    layers_.resize(c->layers.size());
    for (std::size_t li = 0; li < c->layers.size(); ++li) {
        const LayerDef& def = c->layers[li];
        LayerRun& run = layers_[li];
        run.weights.w.assign(def.max_motions, 0.0f);
        run.next_weights.w.assign(def.max_motions, 0.0f);
        int state = def.default_state;
        double time = 0;
        if (previous && li < previous->layers.size() && li < old_layers.size() && old_layers[li].state >= 0) {
            const std::string& was = previous->layers[li].states[static_cast<std::size_t>(old_layers[li].state)].name;
            int same = def.find_state(was);
            if (same >= 0) {
                state = same;
                time = old_layers[li].time;
            }
        }
        enter_state(run, state, time);
    }
}

// ---------------------------------------------------------------- state queries

bool Animator::is_in_state(std::string_view name, int layer) const {
    return current_state_name(layer) == name && controller();
}

const std::string& Animator::current_state_name(int layer) const {
    const StateDef* s = layer_def(layer) ? state_def(layer, layers_[static_cast<std::size_t>(layer)].state) : nullptr;
    return s ? s->name : empty_string();
}

const std::string& Animator::current_state_tag(int layer) const {
    const StateDef* s = layer_def(layer) ? state_def(layer, layers_[static_cast<std::size_t>(layer)].state) : nullptr;
    return s ? s->tag : empty_string();
}

bool Animator::current_state_has_tag(std::string_view tag, int layer) const {
    const StateDef* s = layer_def(layer) ? state_def(layer, layers_[static_cast<std::size_t>(layer)].state) : nullptr;
    return s && s->tag == tag;
}

float Animator::normalized_time(int layer) const {
    if (!layer_def(layer)) return 0;
    return static_cast<float>(layers_[static_cast<std::size_t>(layer)].time);
}

float Animator::current_state_length(int layer) const {
    if (!layer_def(layer)) return 0;
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const StateDef* s = state_def(layer, run.state);
    if (s->motions.size() == 1) return s->motions[0].length;
    if (run.weights.state == s) return blended_length(*s, run.weights.w);
    std::vector<float> w(s->motions.size());
    compute_weights(*s, w.data());
    return blended_length(*s, w);
}

bool Animator::is_in_transition(int layer) const {
    return layer_def(layer) && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

const std::string& Animator::next_state_name(int layer) const {
    if (!layer_def(layer)) return empty_string();
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const StateDef* s = state_def(layer, run.next);
    return s ? s->name : empty_string();
}

bool Animator::has_state(std::string_view name, int layer) const {
    const LayerDef* def = layer_def(layer);
    return def && def->find_state(name) >= 0;
}

int Animator::layer_count() const { return controller() ? static_cast<int>(controller()->layers.size()) : 0; }

int Animator::layer_index(std::string_view name) const {
    if (!controller()) return -1;
    const auto& layers = controller()->layers;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- forcing

void Animator::enter_state(LayerRun& run, int state, double time) {
    run.state = state;
    run.time = time;
    run.next = -1;
    run.next_time = 0;
    run.fade_elapsed = 0;
    run.fade_duration = 0;
    run.weights.state = nullptr;
}

void Animator::play(std::string_view name, int layer) {
    int s = resolve_state(name, layer, "play");
    if (s < 0) return;
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (run.state == s) {
        run.next = -1;  // a fade away from it is called off; the state plays on
        return;
    }
    if (run.next == s) {
        // Already fading in: it becomes current where it has got to.
        double t = run.next_time;
        std::swap(run.weights, run.next_weights);
        int target = run.next;
        run.next = -1;
        run.state = target;
        run.time = t;
        run.fade_elapsed = run.fade_duration = 0;
        return;
    }
    enter_state(run, s, 0);
}

void Animator::play_from(std::string_view name, float normalized, int layer) {
    int s = resolve_state(name, layer, "play_from");
    if (s < 0) return;
    if (!(normalized >= 0)) normalized = 0;  // NaN too
    enter_state(layers_[static_cast<std::size_t>(layer)], s, normalized);
}

void Animator::start_fade(int layer, int target, float seconds, double target_time) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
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

void Animator::cross_fade_seconds(std::string_view name, float seconds, int layer) {
    int s = resolve_state(name, layer, "cross_fade");
    if (s < 0) return;
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (run.next == s && seconds > 0) return;  // already on its way there
    run.next = -1;
    if (run.state == s) return;                // already current: nothing to fade to
    start_fade(layer, s, seconds, 0);
}

void Animator::cross_fade_fraction(std::string_view name, float fraction, int layer) {
    if (!layer_def(layer)) return;
    cross_fade_seconds(name, fraction * current_state_length(layer), layer);
}

// ---------------------------------------------------------------- parameters

void Animator::set_float(std::string_view name, float value) {
    int p = resolve_parameter(name, ParameterType::Float, "set_float");
    if (p < 0) return;
    params_[static_cast<std::size_t>(p)].f = value;
    params_[static_cast<std::size_t>(p)].velocity = 0;
}

void Animator::set_float_damped(std::string_view name, float value, float damp_time, float dt) {
    int p = resolve_parameter(name, ParameterType::Float, "set_float");
    if (p < 0) return;
    ParamValue& v = params_[static_cast<std::size_t>(p)];
    if (!(damp_time > 0)) {
        v.f = value;
        v.velocity = 0;
        return;
    }
    if (!(dt > 0)) return;  // a paused frame moves nothing
    v.f = smooth_damp(v.f, value, v.velocity, damp_time, dt);
}

float Animator::get_float(std::string_view name) const {
    int p = resolve_parameter(name, ParameterType::Float, "get_float");
    return p < 0 ? 0.0f : params_[static_cast<std::size_t>(p)].f;
}

void Animator::set_bool(std::string_view name, bool value) {
    int p = resolve_parameter(name, ParameterType::Bool, "set_bool");
    if (p >= 0) params_[static_cast<std::size_t>(p)].b = value;
}

bool Animator::get_bool(std::string_view name) const {
    int p = resolve_parameter(name, ParameterType::Bool, "get_bool");
    return p >= 0 && params_[static_cast<std::size_t>(p)].b;
}

void Animator::set_integer(std::string_view name, int value) {
    int p = resolve_parameter(name, ParameterType::Int, "set_integer");
    if (p >= 0) params_[static_cast<std::size_t>(p)].i = value;
}

int Animator::get_integer(std::string_view name) const {
    int p = resolve_parameter(name, ParameterType::Int, "get_integer");
    return p < 0 ? 0 : params_[static_cast<std::size_t>(p)].i;
}

void Animator::set_trigger(std::string_view name) {
    int p = resolve_parameter(name, ParameterType::Trigger, "set_trigger");
    if (p >= 0) params_[static_cast<std::size_t>(p)].b = true;
}

void Animator::reset_trigger(std::string_view name) {
    int p = resolve_parameter(name, ParameterType::Trigger, "reset_trigger");
    if (p >= 0) params_[static_cast<std::size_t>(p)].b = false;
}

bool Animator::has_parameter(std::string_view name) const {
    return controller() && controller()->find_parameter(name) >= 0;
}

// ---------------------------------------------------------------- IK

void Animator::set_ik_position(IkGoal goal, Vec3 p) { ik_[static_cast<int>(goal)].position = p; }
void Animator::set_ik_rotation(IkGoal goal, Quat r) { ik_[static_cast<int>(goal)].rotation = r; }
void Animator::set_ik_position_weight(IkGoal goal, float w) { ik_[static_cast<int>(goal)].position_weight = clamp01(w); }
void Animator::set_ik_rotation_weight(IkGoal goal, float w) { ik_[static_cast<int>(goal)].rotation_weight = clamp01(w); }

bool Animator::wants_ik_pass() const {
    if (!controller()) return false;
    for (const LayerDef& l : controller()->layers)
        if (l.ik_pass) return true;
    return false;
}

void Animator::run_ik_pass() {
    const AnimatorController* c = controller();
    if (!c || handle().is_null()) return;
    for (IkGoalState& g : ik_) g.position_weight = g.rotation_weight = 0;
    auto keep = controller_.controller;  // a callback may swap the controller
    for (std::size_t li = 0; li < keep->layers.size(); ++li) {
        if (!keep->layers[li].ik_pass) continue;
        // Index loop: a callback may add components to the object.
        Object& o = object();
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component* comp = o.components()[i].get();
            if (!comp->is_destroyed()) comp->on_animator_ik(static_cast<int>(li));
        }
    }
}

// ---------------------------------------------------------------- blending

void Animator::compute_weights(const StateDef& s, float* w) const {
    const std::size_t n = s.motions.size();
    if (s.blend == BlendType::None || n == 1) {
        w[0] = 1;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) w[i] = 0;
    const float x = params_[static_cast<std::size_t>(s.blend_parameters[0])].f;
    if (s.blend == BlendType::OneD) {
        // Linear between the two neighbouring thresholds; the ends hold.
        if (x <= s.motions.front().position.x) {
            w[0] = 1;
            return;
        }
        if (x >= s.motions.back().position.x) {
            w[n - 1] = 1;
            return;
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            float a = s.motions[i].position.x, b = s.motions[i + 1].position.x;
            if (x >= a && x < b) {
                float u = (x - a) / (b - a);
                w[i] = 1 - u;
                w[i + 1] = u;
                return;
            }
        }
        w[n - 1] = 1;
        return;
    }
    if (s.blend == BlendType::Grid) {
        // Bilinear: linear along each axis between the neighbouring grid lines.
        auto bracket = [](const std::vector<float>& axis, float v, std::size_t& lo, float& u) {
            lo = 0;
            u = 0;
            if (axis.size() == 1 || v <= axis.front()) return;
            if (v >= axis.back()) {
                lo = axis.size() - 1;
                return;
            }
            while (lo + 2 < axis.size() && v >= axis[lo + 1]) ++lo;
            u = (v - axis[lo]) / (axis[lo + 1] - axis[lo]);
        };
        std::size_t ix, iy;
        float ux, uy;
        bracket(s.grid_x, x, ix, ux);
        bracket(s.grid_y, params_[static_cast<std::size_t>(s.blend_parameters[1])].f, iy, uy);
        const std::size_t ny = s.grid_y.size();
        auto add = [&](std::size_t gx, std::size_t gy, float weight) {
            if (weight > 0) w[s.grid_motion[gx * ny + gy]] += weight;
        };
        add(ix, iy, (1 - ux) * (1 - uy));
        if (ux > 0) add(ix + 1, iy, ux * (1 - uy));
        if (uy > 0) add(ix, iy + 1, (1 - ux) * uy);
        if (ux > 0 && uy > 0) add(ix + 1, iy + 1, ux * uy);
        return;
    }
    // Two parameters: gradient-band interpolation over freely placed points.
    // Each point's influence falls linearly to 0 on the way to every other
    // point; the influences are then normalised.
    const Vec2 p{x, params_[static_cast<std::size_t>(s.blend_parameters[1])].f};
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 pi = s.motions[i].position;
        float h = 1;
        for (std::size_t j = 0; j < n && h > 0; ++j) {
            if (j == i) continue;
            Vec2 pij = s.motions[j].position - pi;
            Vec2 pip = p - pi;
            float d = (pip.x * pij.x + pip.y * pij.y) / pij.length_squared();
            h = std::min(h, 1 - d);
        }
        w[i] = std::max(h, 0.0f);
        sum += w[i];
    }
    if (sum > 0) {
        for (std::size_t i = 0; i < n; ++i) w[i] /= sum;
        return;
    }
    std::size_t nearest = 0;
    float best = INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
        float d = (s.motions[i].position - p).length_squared();
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    w[nearest] = 1;
}

const std::vector<float>& Animator::weights_for(const StateDef& s, Weights& cache) {
    float k0 = s.blend_parameters[0] >= 0 ? params_[static_cast<std::size_t>(s.blend_parameters[0])].f : 0.0f;
    float k1 = s.blend_parameters[1] >= 0 ? params_[static_cast<std::size_t>(s.blend_parameters[1])].f : 0.0f;
    if (cache.state == &s && cache.key[0] == k0 && cache.key[1] == k1) return cache.w;
    if (cache.w.size() < s.motions.size()) cache.w.resize(s.motions.size());
    compute_weights(s, cache.w.data());
    cache.state = &s;
    cache.key[0] = k0;
    cache.key[1] = k1;
    return cache.w;
}

float Animator::blended_length(const StateDef& s, const std::vector<float>& w) const {
    float len = 0;
    for (std::size_t i = 0; i < s.motions.size(); ++i) len += w[i] * s.motions[i].length;
    return std::max(len, 1e-4f);
}

double Animator::rate_of(const StateDef& s, const std::vector<float>& w) const {
    float factor = s.speed;
    if (s.speed_parameter >= 0) factor *= params_[static_cast<std::size_t>(s.speed_parameter)].f;
    if (!(factor > 0)) return 0;  // negative speeds hold the pose instead of running backwards
    return static_cast<double>(factor) / blended_length(s, w);
}

// ---------------------------------------------------------------- transitions

bool Animator::conditions_hold(const Transition& t) const {
    const AnimatorController* c = controller();
    for (const TransitionCondition& cond : t.conditions) {
        const ParamValue& v = params_[static_cast<std::size_t>(cond.parameter)];
        bool is_int = c->parameters[static_cast<std::size_t>(cond.parameter)].type == ParameterType::Int;
        float value = is_int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (cond.op) {
            case ConditionOp::Greater: ok = value > cond.threshold; break;
            case ConditionOp::Less: ok = value < cond.threshold; break;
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

void Animator::consume_triggers(const Transition& t) {
    for (const TransitionCondition& cond : t.conditions)
        if (cond.op == ConditionOp::Trigger) params_[static_cast<std::size_t>(cond.parameter)].b = false;
}

// ---------------------------------------------------------------- evaluation

void Animator::collect_events(const StateDef& s, double from, double to, bool closed_end) {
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
    if (!base_layer || !s.has_root_motion || root_weight <= 0) return;
    // Each motion covers its own cycle over the shared normalised time, so
    // its share is its per-cycle displacement scaled by the part covered.
    Vec3 d;
    for (std::size_t i = 0; i < s.motions.size(); ++i) {
        const Motion& m = s.motions[i];
        if (w[i] <= 0 || m.root_motion.empty()) continue;
        d += curve_integral(m.root_motion, s.loop, from, to) * (w[i] * m.length);
    }
    root_motion_local_ += d * root_weight;
}

void Animator::advance_layer(int layer, float seconds) {
    const LayerDef& def = controller()->layers[static_cast<std::size_t>(layer)];
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const bool base = layer == 0;
    double remaining = seconds;
    for (int guard = 0; guard < kMaxTransitionsPerFrame; ++guard) {
        const StateDef& cur = def.states[static_cast<std::size_t>(run.state)];
        const std::vector<float>& wc = weights_for(cur, run.weights);

        if (run.next >= 0) {
            // Fading: both states play; the fade's own transitions wait until it ends.
            const StateDef& nxt = def.states[static_cast<std::size_t>(run.next)];
            const std::vector<float>& wn = weights_for(nxt, run.next_weights);
            double used = std::min<double>(remaining, run.fade_duration - run.fade_elapsed);
            float mid = static_cast<float>((run.fade_elapsed + used * 0.5) / run.fade_duration);
            double a = run.time, b = a + rate_of(cur, wc) * used;
            advance_state(cur, wc, a, b, false, 1 - mid, base);
            run.time = b;
            double na = run.next_time, nb = na + rate_of(nxt, wn) * used;
            advance_state(nxt, wn, na, nb, false, mid, base);
            run.next_time = nb;
            run.fade_elapsed += static_cast<float>(used);
            remaining -= used;
            if (run.fade_elapsed + kTimeEpsilon < run.fade_duration) return;
            int target = run.next;
            double t = run.next_time;
            std::swap(run.weights, run.next_weights);
            run.next = -1;
            run.state = target;
            run.time = t;
            run.fade_elapsed = run.fade_duration = 0;
            if (remaining <= 0) return;
            continue;
        }

        const double rate = rate_of(cur, wc);
        const double from = run.time;
        const double to = from + rate * remaining;
        const Transition* chosen = nullptr;
        double at = to;
        auto consider = [&](const Transition& t, bool from_any_state) {
            if (from_any_state && t.target == run.state) return false;
            double point = from;
            if (t.has_exit_time) {
                double e = t.exit_time;
                if (!cur.loop || e >= 1) {
                    if (to + kTimeEpsilon < e) return false;
                    point = std::max(from, e);
                } else {
                    // Looping with an exit time inside the cycle: once per cycle, at that point.
                    double k = std::floor(from - e) + 1;
                    if (k + e > to + kTimeEpsilon) return false;
                    point = k + e;
                }
            }
            if (!conditions_hold(t)) return false;
            chosen = &t;
            at = point;
            return true;
        };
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
        advance_state(cur, wc, from, at, true, 1, base);
        run.time = at;
        remaining = rate > 0 ? std::max(0.0, remaining - (at - from) / rate) : remaining;
        consume_triggers(*chosen);
        float fade = chosen->duration_is_fraction ? chosen->duration * blended_length(cur, wc) : chosen->duration;
        start_fade(layer, chosen->target, fade, chosen->offset);
    }
}

void Animator::evaluate(float dt) {
    last_root_motion_ = {};
    // A paused game (or speed 0) freezes everything, transitions included.
    const float step = std::max(0.0f, dt) * std::max(0.0f, speed_);
    if (!controller() || !(step > 0)) return;
    root_motion_local_ = {};
    pending_.clear();
    // Held for the whole evaluation: an event handler may swap the controller.
    std::shared_ptr<const AnimatorController> keep = controller_.controller;
    for (std::size_t li = 0; li < layers_.size(); ++li) advance_layer(static_cast<int>(li), step);

    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const PendingEvent p = pending_[i];
        if (p.event) {
            if (handle().is_null()) continue;
            if (world().send_message(object(), p.event->method, p.event->arg) == 0 && first_warning('M', p.event->method))
                log_warning(keep->file + ": state \"" + p.state->name + "\": animation event \"" + p.event->method +
                            "\": no component on \"" + object().name() + "\" defines it");
        } else if (p.binding >= 0 && static_cast<std::size_t>(p.binding) < events.size()) {
            events[static_cast<std::size_t>(p.binding)].call.invoke();
        }
    }
    pending_.clear();

    Vec3 world_delta;
    if (apply_root_motion && !handle().is_null() && root_motion_local_.length_squared() > 0) {
        world_delta = transform().rotation() * root_motion_local_;
        move_by_root_motion(object(), world_delta);
    }
    last_root_motion_ = world_delta;
}

// ---------------------------------------------------------------- renderer queries

PoseHints Animator::state_pose(const StateDef& s, const Weights& cache) const {
    if (s.motions.size() == 1) return s.motions[0].pose;
    std::vector<float> local;
    const float* w = nullptr;
    if (cache.state == &s) {
        w = cache.w.data();
    } else {
        local.resize(s.motions.size());
        compute_weights(s, local.data());
        w = local.data();
    }
    PoseHints p;
    for (std::size_t i = 0; i < s.motions.size(); ++i)
        if (w[i] > 0) p.add_scaled(s.motions[i].pose, w[i]);
    return p;
}

PoseHints Animator::pose() const {
    PoseHints result;
    const AnimatorController* c = controller();
    if (!c) return result;
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const LayerDef& def = c->layers[li];
        const LayerRun& run = layers_[li];
        PoseHints lp = state_pose(def.states[static_cast<std::size_t>(run.state)], run.weights);
        if (run.next >= 0 && run.fade_duration > 0)
            lp = PoseHints::blend(lp, state_pose(def.states[static_cast<std::size_t>(run.next)], run.next_weights),
                                  run.fade_elapsed / run.fade_duration);
        result = li == 0 ? lp : PoseHints::blend(result, lp, def.weight);
    }
    return result;
}

float Animator::pose_phase() const {
    if (layers_.empty()) return 0;
    const LayerRun& run = layers_[0];
    const StateDef& s = controller()->layers[0].states[static_cast<std::size_t>(run.state)];
    if (!s.loop) return static_cast<float>(std::min(run.time, 1.0));
    return static_cast<float>(run.time - std::floor(run.time));
}

}  // namespace afus
