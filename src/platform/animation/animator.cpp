/*
 * Turns frame time into state changes, events and root motion for one object, and answers gameplay
 * calls made by name. set_controller replaces the controller, params_ and layers_ together, so an
 * index that is valid in the controller's parameters or layers is valid in these vectors too.
 * Name-based setters and forcing calls go through resolve_state or resolve_parameter, which return
 * -1 on a miss, and the caller then changes nothing. In a frame, evaluate advances all layers
 * first, then sends the events they queued, then moves the object; run_ik_pass follows for
 * controllers with an IK layer.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation.h"
#include "platform/animation/animation_local.h"
#include "platform/animation/animation_system.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

// The component's face: scene fields, warnings, controllers, state queries,
// forcing, parameters, IK and the evaluation that drives the rest. Blend
// trees, cross-fades and layers have their own files.

namespace afus {

AFUS_DEFINE_COMPONENT(Animator)

namespace {

// Queries that return a const reference need a string that outlives the call when there is no
// state to name.
const std::string& empty_string() {
    static const std::string s;
    return s;
}

// Missing event receivers already reported in this run. Process-wide, not
// per animator: a scene reload makes new animators, and the same receiver
// missing again is the same mistake, not news.
struct MissingReceiver {
    // Owned copies, because the list outlives the controllers and objects the text came from.
    std::string file, state, method, object;
};
std::vector<MissingReceiver>& missing_receivers() {
    static std::vector<MissingReceiver> seen;
    return seen;
}

// Compares in place: the check runs at every event that nobody receives
// (footsteps without a sound component), so it must not build strings.
bool first_missing_receiver(std::string_view file, std::string_view state, std::string_view method,
                            std::string_view object) {
    for (const MissingReceiver& m : missing_receivers())
        if (m.method == method && m.state == state && m.object == object && m.file == file) return false;
    // Recording is part of the check, so call this only when the warning will really be logged on
    // true.
    missing_receivers().push_back({std::string(file), std::string(state), std::string(method), std::string(object)});
    return true;
}

}  // namespace

// After this, a receiver that is still missing is reported once more.
void forget_animation_warnings() { missing_receivers().clear(); }

// ---------------------------------------------------------------- scene fields

Value FieldTraits<ControllerAsset>::to_value(const ControllerAsset& m) {
    // A controller made in code has no path, so it is written as null, just like no controller at
    // all.
    return m.path.empty() ? Value() : Value::string(m.path);
}

// Returns an empty string on success and the error text otherwise. The target is changed only once
// the outcome is known, so a wrong kind of value or a file that fails to load leaves the previous
// asset in place.
std::string FieldTraits<ControllerAsset>::from_value(ControllerAsset& m, const Value& v) {
    if (v.is_null()) {
        m = {};
        return {};
    }
    if (v.kind() != Value::Kind::String) return expected_got("an asset path", v);
    std::string path = v.as_string();
    // rfind with position 0 is a prefix test. "asset:animators/player.controller.json" is stored
    // as "animators/player.controller.json", and a path without the prefix is taken as it is.
    if (path.rfind("asset:", 0) == 0) path.erase(0, 6);
    // The bare prefix with nothing after it counts as no controller, like null.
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

// The controller goes through its setter because a new one needs params_ and layers_ rebuilt;
// writing the member directly would leave both sized for the old controller.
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
    // system_ stays set after on_disable, so the slot tells whether there is still an entry to
    // take out. Without this the system could be left with a pointer to a dead animator.
    if (system_ && system_slot_ >= 0) system_->remove(*this);
}

void Animator::on_enable() {
    system_ = &world().system<AnimationSystem>();
    system_->add(*this);
}

// Only the registration ends here. Parameters, states and times stay untouched, which is why an
// animator enabled again goes on from where it stopped.
void Animator::on_disable() {
    if (system_) system_->remove(*this);
}

// ---------------------------------------------------------------- warnings

bool Animator::first_warning(char kind, std::string_view name) const {
    // A stored key is the kind letter followed by the name: kind S with "MORT" is "SMORT", 5
    // characters against 4 + 1. The letter keeps a missing state and a missing parameter of the
    // same name apart. Comparing in place means a repeated bad call builds no key.
    for (const std::string& w : warned_)
        if (w.size() == name.size() + 1 && w[0] == kind && std::string_view(w).substr(1) == name) return false;
    std::string key(1, kind);
    key += name;
    warned_.push_back(std::move(key));
    return true;
}

std::string Animator::owner_label() const {
    std::string s = "Animator";
    // object() is asked for only when the handle is not null, so a label can also be made for an
    // animator that has no object.
    if (!handle().is_null()) s += " on \"" + object().name() + "\"";
    if (controller()) s += " (" + controller()->file + ")";
    return s;
}

// The range check for everything indexed by layer. layers_ has one entry per controller layer, so
// a non-null result also means layers_[layer] exists. With 2 layers, index 2 logs "no layer 2 (it
// has 2)" once and gives null; having no controller gives null silently.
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

// A negative state, such as a next of -1 when nothing is fading, gives null. The upper end is the
// caller's duty: pass an index taken from the same controller's layer.
const StateDef* Animator::state_def(int layer, int state) const {
    const LayerDef* def = layer_def(layer);
    if (!def || state < 0) return nullptr;
    return &def->states[static_cast<std::size_t>(state)];
}

// A result of 0 or more vouches for the layer as well as the state, so callers may index layers_
// straight after testing it.
int Animator::resolve_state(std::string_view name, int layer, const char* call) {
    const LayerDef* def = layer_def(layer);
    if (!def) return -1;
    int s = def->find_state(name);
    // The key holds no layer, so a name reported for one layer is not reported again for another.
    if (s < 0 && first_warning('S', name))
        log_warning(owner_label() + ": " + call + ": no state \"" + std::string(name) + "\" in layer \"" + def->name + "\"");
    return s;
}

// A parameter of another type counts as a miss, with no conversion: reading an Int through
// get_float gives 0 and one warning. Without a controller the call is dropped silently, so values
// set before the controller is assigned are not remembered.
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
    // With the same controller only the path is refreshed; states, times and parameters run on.
    if (asset.controller == controller_.controller) {
        controller_.path = asset.path;
        return;
    }
    // Set aside first, because set_controller clears the stored path whenever it swaps.
    std::string path = std::move(asset.path);
    set_controller(std::move(asset.controller));
    controller_.path = std::move(path);
}

bool Animator::set_controller_path(std::string_view asset_path) {
    std::string error;
    auto c = load_controller(asset_path, error);
    if (!c) {
        // The log is limited to once per path, but the caller gets false on each failed try.
        if (first_warning('C', asset_path)) log_error(owner_label() + ": " + error);
        return false;
    }
    // The path must be written after this call, which clears it on a swap.
    set_controller(std::move(c));
    controller_.path = std::string(asset_path);
    if (controller_.path.rfind("asset:", 0) == 0) controller_.path.erase(0, 6);
    return true;
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> c) {
    if (c == controller_.controller) return;
    // The old controller stays alive until the carried-over values are read.
    std::shared_ptr<const AnimatorController> previous = std::move(controller_.controller);
    // The old values are indexed by the old controller's order, so they leave together with it and
    // are matched by name in reset_runtime.
    std::vector<ParamValue> old_params = std::move(params_);
    std::vector<LayerRun> old_layers = std::move(layers_);
    controller_.controller = std::move(c);
    controller_.path.clear();
    reset_runtime(previous.get(), old_params, old_layers);
}

// Rebuilds both vectors from the new controller, starting with defaults and then laying over what
// carries across. previous is null for a first controller, which leaves pure defaults; with no new
// controller both vectors end up empty.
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
        // Matched by name and type, not by position: a Float at index 2 before may land at index 0
        // now. The whole entry is copied, so a trigger still waiting stays set and a damped value
        // keeps its velocity.
        int j = previous->find_parameter(p.name);
        if (j >= 0 && previous->parameters[static_cast<std::size_t>(j)].type == p.type &&
            static_cast<std::size_t>(j) < old_params.size())
            params_[i] = old_params[static_cast<std::size_t>(j)];
    }
    layers_.resize(c->layers.size());
    for (std::size_t li = 0; li < c->layers.size(); ++li) {
        const LayerDef& def = c->layers[li];
        LayerRun& run = layers_[li];
        // Sized from the layer's max_motions rather than from the state being entered, so
        // enter_state can switch states without touching the buffers.
        run.weights.w.assign(def.max_motions, 0.0f);
        run.next_weights.w.assign(def.max_motions, 0.0f);
        int state = def.default_state;
        double time = 0;
        // Layers are paired by index, states by name. If layer 0 was in "run" at 2.4 and the new
        // layer 0 also has "run", it goes on at 2.4; otherwise it starts in the default state at
        // 0.
        if (previous && li < previous->layers.size() && li < old_layers.size() && old_layers[li].state >= 0) {
            const std::string& was = previous->layers[li].states[static_cast<std::size_t>(old_layers[li].state)].name;
            int same = def.find_state(was);
            if (same >= 0) {
                state = same;
                time = old_layers[li].time;
            }
        }
        // A fade that was under way is dropped: only its source state, still the current one,
        // carries over.
        enter_state(run, state, time);
    }
}

// ---------------------------------------------------------------- state queries

bool Animator::is_in_state(std::string_view name, int layer) const {
    // Without a controller the current name is "", so asking for "" would match if the controller
    // were not tested too.
    return current_state_name(layer) == name && controller();
}

// layer_def comes first so that layers_ is never indexed with a bad layer. The reference points
// into the controller, so copy the string if it must outlast a controller swap.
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
    // No current state gives false even when the tag asked for is empty.
    return s && s->tag == tag;
}

float Animator::normalized_time(int layer) const {
    if (!layer_def(layer)) return 0;
    // Not wrapped to one cycle: 2.25 is a quarter of the way into the third.
    return static_cast<float>(layers_[static_cast<std::size_t>(layer)].time);
}

float Animator::current_state_length(int layer) const {
    if (!layer_def(layer)) return 0;
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const StateDef* s = state_def(layer, run.state);
    // With a single motion there is nothing to blend, so no weights are needed.
    if (s->motions.size() == 1) return s->motions[0].length;
    // enter_state empties weights.state, so a state just forced never reads the blend of the one
    // before it. Only the state is compared here, so a parameter changed since the weights were
    // cached does not show in the length yet.
    if (run.weights.state == s) return blended_length(*s, run.weights.w);
    // Not evaluated since it was forced: weigh it now, on the stack when it
    // fits (a PoseRig asks on every change of state).
    constexpr std::size_t kOnStack = 32;
    if (s->motions.size() <= kOnStack) {
        float w[kOnStack];
        compute_weights(*s, w);
        // The span is cut to the motions in use: 5 motions pass 5 of the 32 slots, and the unset
        // rest is never read.
        return blended_length(*s, std::span<const float>(w, s->motions.size()));
    }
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
    // When nothing is fading, next is -1 and state_def gives null, which becomes "".
    const StateDef* s = state_def(layer, run.next);
    return s ? s->name : empty_string();
}

// A quiet probe: a missing state is not logged, unlike in resolve_state, though a bad layer still
// is.
bool Animator::has_state(std::string_view name, int layer) const {
    const LayerDef* def = layer_def(layer);
    return def && def->find_state(name) >= 0;
}

int Animator::layer_count() const { return controller() ? static_cast<int>(controller()->layers.size()) : 0; }

// The first match wins if two layers share a name, and a miss is not logged.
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
    // Entering a state ends any fade in the layer, whichever end of it the new state was.
    run.next = -1;
    run.next_time = 0;
    run.fade_elapsed = 0;
    run.fade_duration = 0;
    // Marks the cached weights as stale; the buffer itself is kept for reuse.
    run.weights.state = nullptr;
}

// With "idle" fading to "run" and "run" already at 0.3, play("run") ends the fade and keeps 0.3,
// play("idle") cancels the fade and keeps idle's time, and any other state starts at 0.
void Animator::play(std::string_view name, int layer) {
    int s = resolve_state(name, layer, __func__);
    if (s < 0) return;
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (run.state == s) {
        run.next = -1;  // a fade away from it is called off; the state plays on
        return;
    }
    if (run.next == s) {
        finish_fade(run);  // already fading in
        return;
    }
    enter_state(run, s, 0);
}

void Animator::play_from(std::string_view name, float normalized, int layer) {
    int s = resolve_state(name, layer, __func__);
    if (s < 0) return;
    if (!(normalized >= 0)) normalized = 0;  // NaN too
    // Values above 1 are accepted: 1.5 starts halfway through the second cycle.
    enter_state(layers_[static_cast<std::size_t>(layer)], s, normalized);
}



// ---------------------------------------------------------------- parameters

void Animator::set_float(std::string_view name, float value) {
    int p = resolve_parameter(name, ParameterType::Float, __func__);
    if (p < 0) return;
    params_[static_cast<std::size_t>(p)].f = value;
    // Drops leftover spring speed, so a later damped set starts from rest at this value.
    params_[static_cast<std::size_t>(p)].velocity = 0;
}

void Animator::set_float_damped(std::string_view name, float value, float damp_time, float dt) {
    int p = resolve_parameter(name, ParameterType::Float, __func__);
    if (p < 0) return;
    ParamValue& v = params_[static_cast<std::size_t>(p)];
    // Written as a negated test so that NaN, like 0 and below, jumps straight to the value.
    if (!(damp_time > 0)) {
        v.f = value;
        v.velocity = 0;
        return;
    }
    // The velocity is kept as well, so the motion picks up again when time does.
    if (!(dt > 0)) return;  // a paused frame moves nothing
    // One call covers only dt of the way, and the velocity carries over to the next, so keep
    // calling each frame until the value arrives.
    v.f = smooth_damp(v.f, value, v.velocity, damp_time, dt);
}

// A missing name reads as 0, the same as a real 0; has_parameter tells them apart.
float Animator::get_float(std::string_view name) const {
    int p = resolve_parameter(name, ParameterType::Float, __func__);
    return p < 0 ? 0.0f : params_[static_cast<std::size_t>(p)].f;
}

void Animator::set_bool(std::string_view name, bool value) {
    int p = resolve_parameter(name, ParameterType::Bool, __func__);
    if (p >= 0) params_[static_cast<std::size_t>(p)].b = value;
}

bool Animator::get_bool(std::string_view name) const {
    int p = resolve_parameter(name, ParameterType::Bool, __func__);
    return p >= 0 && params_[static_cast<std::size_t>(p)].b;
}

void Animator::set_integer(std::string_view name, int value) {
    int p = resolve_parameter(name, ParameterType::Int, __func__);
    if (p >= 0) params_[static_cast<std::size_t>(p)].i = value;
}

int Animator::get_integer(std::string_view name) const {
    int p = resolve_parameter(name, ParameterType::Int, __func__);
    return p < 0 ? 0 : params_[static_cast<std::size_t>(p)].i;
}

void Animator::set_trigger(std::string_view name) {
    int p = resolve_parameter(name, ParameterType::Trigger, __func__);
    // Triggers share the bool slot with Bool parameters, and the type check in resolve_parameter
    // keeps set_bool off them. Setting one twice before it is consumed counts once.
    if (p >= 0) params_[static_cast<std::size_t>(p)].b = true;
}

void Animator::reset_trigger(std::string_view name) {
    int p = resolve_parameter(name, ParameterType::Trigger, __func__);
    if (p >= 0) params_[static_cast<std::size_t>(p)].b = false;
}

bool Animator::has_parameter(std::string_view name) const {
    // True for a parameter of whatever type, and a miss is not logged.
    return controller() && controller()->find_parameter(name) >= 0;
}

// ---------------------------------------------------------------- IK

void Animator::set_ik_position(IkGoal goal, Vec3 p) { ik_[static_cast<int>(goal)].position = p; }
void Animator::set_ik_rotation(IkGoal goal, Quat r) { ik_[static_cast<int>(goal)].rotation = r; }
// Clamped on the way in, so 1.3 is stored as 1. Position and rotation have separate weights, so a
// hand can reach a point without taking on the goal's rotation.
void Animator::set_ik_position_weight(IkGoal goal, float w) { ik_[static_cast<int>(goal)].position_weight = clamp01(w); }
void Animator::set_ik_rotation_weight(IkGoal goal, float w) { ik_[static_cast<int>(goal)].rotation_weight = clamp01(w); }

// One layer with ik_pass is enough; run_ik_pass then skips the others.
bool Animator::wants_ik_pass() const {
    if (!controller()) return false;
    for (const LayerDef& l : controller()->layers)
        if (l.ik_pass) return true;
    return false;
}

void Animator::run_ik_pass() {
    const AnimatorController* c = controller();
    if (!c || handle().is_null()) return;
    // Cleared once per pass, not per layer: what a component sets for layer 0 still stands when
    // layer 1 is called, and the last setter wins.
    for (IkGoalState& g : ik_) g.position_weight = g.rotation_weight = 0;
    auto keep = controller_.controller;  // a callback may swap the controller
    for (std::size_t li = 0; li < keep->layers.size(); ++li) {
        if (!keep->layers[li].ik_pass) continue;
        // Index loop: a callback may add components to the object.
        Object& o = object();
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            // A component destroyed by an earlier callback may still be in the list, hence the
            // test before the call.
            Component* comp = o.components()[i].get();
            if (!comp->is_destroyed()) comp->on_animator_ik(static_cast<int>(li));
        }
    }
}


// ---------------------------------------------------------------- evaluation

void Animator::evaluate(float dt) {
    // Cleared before the early return, so a frozen frame reports no motion instead of repeating
    // the last one.
    last_root_motion_ = {};
    // A paused game (or speed 0) freezes everything, transitions included.
    const float step = std::max(0.0f, dt) * std::max(0.0f, speed_);
    if (!controller() || !(step > 0)) return;
    root_motion_local_ = {};
    pending_.clear();
    // Held for the whole evaluation: an event handler may swap the controller.
    std::shared_ptr<const AnimatorController> keep = controller_.controller;
    // Layers only queue their events here. Handlers run after the loop, so one that forces a state
    // or swaps the controller cannot disturb layers_ halfway through.
    for (std::size_t li = 0; li < layers_.size(); ++li) advance_layer(static_cast<int>(li), step);

    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // Copied, so the entry stays usable whatever a handler does to the queue. Its state and
        // event pointers lead into the controller held by keep.
        const PendingEvent p = pending_[i];
        if (p.event) {
            // A handler may have cost the animator its object. Controller events need one to send
            // to and are skipped, while scene bindings carry their own targets and still run.
            if (handle().is_null()) continue;
            // The order of the tests matters: first_missing_receiver records what it is asked
            // about, so it is reached only when nobody took the message.
            if (world().send_message(object(), p.event->method, p.event->arg) == 0 &&
                first_missing_receiver(keep->file, p.state->name, p.event->method, object().name()))
                log_warning(keep->file + ": state \"" + p.state->name + "\": animation event \"" + p.event->method +
                            "\": no component on \"" + object().name() + "\" defines it");
        } else if (p.binding >= 0 && static_cast<std::size_t>(p.binding) < events.size()) {
            // The index was checked against the present size because events is public and an
            // earlier handler may have shortened it.
            events[static_cast<std::size_t>(p.binding)].call.invoke();
        }
    }
    pending_.clear();

    Vec3 world_delta;
    if (apply_root_motion && !handle().is_null() && root_motion_local_.length_squared() > 0) {
        // The motion was gathered in the object's own space. The rotation is read after the
        // handlers have run, so an event that turns the object also turns this frame's step.
        world_delta = transform().rotation() * root_motion_local_;
        move_by_root_motion(object(), world_delta);
    }
    last_root_motion_ = world_delta;
}

}  // namespace afus
