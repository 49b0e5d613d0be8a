// Animator: runs an animation controller on its object.
//
// Index of this file:
//   ControllerAsset        the "controller" scene field (parsed when set)
//   AnimationEventBinding  scene-bound animation events
//   IkGoal, IkGoalState    hand goals set in the inverse-kinematics pass
//   Animator               settings, states, forcing, parameters, playback,
//                          controller and avatar, IK, renderer queries,
//                          evaluation
//
// Contracts:
//  - State names are exact and case-sensitive: "mort" never matches "MORT",
//    "dhagar" never matches "dhagar 0".
//  - Forcing (play) switches at once: the next query reports the new state
//    at normalised time 0. Forcing the state that is already current leaves it
//    playing where it is; play_from always restarts.
//  - During a cross-fade the current state is still the source; the target
//    becomes current when the fade ends. A fade of length 0 switches at once.
//  - Normalised time grows past 1 for looping and non-looping states alike;
//    a non-looping state holds its last pose after 1.
//  - Bad names (states, parameters, layers) log one warning per animator and
//    name, and change nothing.
//  - A disabled animator (or one on an inactive object) holds its pose: no
//    time, transitions, events, root motion or IK pass. It keeps its state
//    when enabled again.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_controller.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace afus {

class AnimationSystem;

// ---------------------------------------------------------------- ControllerAsset
// A controller file under content/ and the controller read from it. Setting
// it from a scene value parses the file, so a bad controller fails the scene
// load with the controller's own message.
struct ControllerAsset {
    std::string path;  // "animators/player.controller.json"; empty for none or for one made in code
    std::shared_ptr<const AnimatorController> controller;
};

template <>
struct FieldTraits<ControllerAsset> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static Value to_value(const ControllerAsset& m);
    static std::string from_value(ControllerAsset& m, const Value& v);
};

// ---------------------------------------------------------------- AnimationEventBinding
// An animation event written in the scene rather than in the controller,
// for calls that differ per level (the end of a death calling GameOver in one
// level and ristparti in another):
//   "events": [ { "state": "MORT", "time": 0.95,
//                 "call": [ { "target": "#player/GameOverr", "method": "GameOver" } ] } ]
struct AnimationEventBinding {
    std::string state;  // exact state name, in any layer
    float time = 1;     // normalised, 0..1
    Event call;
    static void describe(Describe<AnimationEventBinding>& d);
};

// ---------------------------------------------------------------- IK goals
enum class IkGoal { LeftHand = 0, RightHand = 1 };
inline constexpr int kIkGoalCount = 2;

// World-space goal for a hand; the renderer's pose reaches for it by the
// weights (0: the animation's own pose, 1: exactly at the goal).
struct IkGoalState {
    Vec3 position;
    Quat rotation;
    float position_weight = 0;
    float rotation_weight = 0;
};

// ---------------------------------------------------------------- Animator
class Animator : public Component {
    AFUS_COMPONENT(Animator, Component)
    static void describe(Describe<Animator>& d);

    Animator();
    ~Animator() override;

    // ---- settings (scene fields)
    //   controller       asset: the controller file
    //   avatar           "asset:PATH" or a plain name: which look the renderer gives the character
    //   applyRootMotion  bool, default true: the states' root motion moves the object
    //   speed            playback speed multiplier, default 1 (below 0 counts as 0)
    //   unscaledTime     bool, default false: runs on real time, also while the game is paused
    //   events           scene-bound animation events (above)
    bool apply_root_motion = true;
    bool unscaled_time = false;
    std::vector<AnimationEventBinding> events;

    // ---- phases: on_enable and on_disable join and leave the animation system
    void on_enable() override;
    void on_disable() override;

    // ---- current state (layer 0 is the base layer)
    bool is_in_state(std::string_view name, int layer = 0) const;
    const std::string& current_state_name(int layer = 0) const;  // "" without a controller
    const std::string& current_state_tag(int layer = 0) const;
    bool current_state_has_tag(std::string_view tag, int layer = 0) const;
    float normalized_time(int layer = 0) const;
    float current_state_length(int layer = 0) const;  // seconds of one cycle at speed 1
    bool is_in_transition(int layer = 0) const;
    const std::string& next_state_name(int layer = 0) const;  // "" when not fading
    bool has_state(std::string_view name, int layer = 0) const;
    int layer_count() const;
    int layer_index(std::string_view name) const;  // -1 when absent

    // ---- forcing states
    // Switch without a cross-fade; the current state keeps playing where it is.
    void play(std::string_view state, int layer = 0);
    // Switch and (re)start at a normalised time, also when already current.
    void play_from(std::string_view state, float normalized_time, int layer = 0);
    // Cross-fade lasting `seconds` of animator time; 0 switches at once.
    void cross_fade_seconds(std::string_view state, float seconds, int layer = 0);
    // Cross-fade lasting a fraction of the current state's length.
    void cross_fade_fraction(std::string_view state, float fraction, int layer = 0);

    // ---- parameters
    void set_float(std::string_view name, float value);
    // Moves towards `value` with a critically damped spring taking about
    // `damp_time` seconds: smooth, and never past the value. `dt` is the
    // caller's frame time.
    void set_float_damped(std::string_view name, float value, float damp_time, float dt);
    float get_float(std::string_view name) const;
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    void set_integer(std::string_view name, int value);
    int get_integer(std::string_view name) const;
    // Set until a transition that tests it is taken.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool has_parameter(std::string_view name) const;

    // ---- playback
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }

    // ---- controller and avatar
    // Swapping keeps what carries over by name: parameter values of the same
    // name and type, and each layer's state (and its time) when the new
    // controller has a state of that name. Setting the same controller again
    // changes nothing, so components may set it every step.
    ControllerAsset controller_asset() const { return controller_; }
    void set_controller_asset(ControllerAsset asset);
    // By asset path; a bad file logs its message and leaves the old controller.
    bool set_controller_path(std::string_view asset_path);
    void set_controller(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.controller.get(); }
    const std::string& avatar() const { return avatar_; }
    void set_avatar(std::string avatar) { avatar_ = std::move(avatar); }

    // ---- inverse kinematics
    // Set these from on_animator_ik(layer); weights fall back to 0 before
    // each pass, so a goal lasts only while a component keeps setting it.
    void set_ik_position(IkGoal goal, Vec3 world_position);
    void set_ik_rotation(IkGoal goal, Quat world_rotation);
    void set_ik_position_weight(IkGoal goal, float weight);  // clamped to 0..1
    void set_ik_rotation_weight(IkGoal goal, float weight);
    const IkGoalState& ik_goal(IkGoal goal) const { return ik_[static_cast<int>(goal)]; }

    // ---- for the renderer
    PoseHints pose() const;           // blended over blend trees, fades and layers
    float pose_phase() const;         // base layer's cycle position, 0..1
    Vec3 last_root_motion() const { return last_root_motion_; }  // world metres, last evaluation

    // ---- evaluation (the animation system calls these once per frame)
    void evaluate(float dt);
    void run_ik_pass();
    bool wants_ik_pass() const;

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  // damped sets
    };
    // Blend weights of one playing state, recomputed when its parameters move.
    struct Weights {
        const StateDef* state = nullptr;
        float key[2] = {0, 0};
        std::vector<float> w;
    };
    struct LayerRun {
        int state = -1;
        double time = 0;  // normalised; double so that exit times land on the right frame
        int next = -1;    // fade target, -1 when not fading
        double next_time = 0;
        float fade_elapsed = 0;
        float fade_duration = 0;
        Weights weights, next_weights;
    };
    struct PendingEvent {
        const StateDef* state;
        const AnimationEvent* event;  // controller event, or
        int binding;                  // index into `events`
    };

    // ---- named methods for scene bindings ("Play", "SetTrigger", "ResetTrigger")
    void play_named(const std::string& state) { play(state); }
    void set_trigger_named(const std::string& name) { set_trigger(name); }
    void reset_trigger_named(const std::string& name) { reset_trigger(name); }

    const LayerDef* layer_def(int layer) const;
    const StateDef* state_def(int layer, int state) const;
    // `call` names the public entry point in the warning (its __func__).
    int resolve_state(std::string_view name, int layer, const char* call);
    int resolve_parameter(std::string_view name, ParameterType type, const char* call) const;
    // True the first time a (kind, name) pair is reported by this animator.
    bool first_warning(char kind, std::string_view name) const;
    std::string owner_label() const;
    void reset_runtime(const AnimatorController* previous, const std::vector<ParamValue>& old_params,
                       const std::vector<LayerRun>& old_layers);
    void enter_state(LayerRun& run, int state, double time);

    // ---- cross-fades (cross_fade.cpp)
    void start_fade(int layer, int target, float seconds, double target_time);
    // The fade target becomes current where it has got to.
    void finish_fade(LayerRun& run);
    // Plays both states of the layer's fade for up to `remaining` seconds and
    // takes that time off. True when the frame is used up; false when the fade
    // ended with time to spare.
    bool advance_fade(int layer, double& remaining);

    // ---- blend trees (blend_tree.cpp)
    void compute_weights(const StateDef& s, float* out) const;
    const std::vector<float>& weights_for(const StateDef& s, Weights& cache);
    PoseHints state_pose(const StateDef& s, const Weights& cache) const;
    float blended_length(const StateDef& s, std::span<const float> w) const;
    double rate_of(const StateDef& s, const std::vector<float>& w) const;
    // ---- layers over a frame (animator_layers.cpp)
    bool conditions_hold(const Transition& t) const;
    void consume_triggers(const Transition& t);
    void advance_layer(int layer, float seconds);
    void advance_state(const StateDef& s, const std::vector<float>& w, double from, double to, bool closed_end,
                       float root_weight, bool base_layer);
    void collect_events(const StateDef& s, double from, double to, bool closed_end);

    ControllerAsset controller_;
    std::string avatar_;
    float speed_ = 1;
    std::vector<ParamValue> params_;
    std::vector<LayerRun> layers_;
    IkGoalState ik_[kIkGoalCount];
    Vec3 root_motion_local_;
    Vec3 last_root_motion_;
    std::vector<PendingEvent> pending_;
    mutable std::vector<std::string> warned_;
    friend class AnimationSystem;
    AnimationSystem* system_ = nullptr;
    int system_slot_ = -1;
};

}  // namespace afus
