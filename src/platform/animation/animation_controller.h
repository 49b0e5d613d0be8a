// Animation controllers: the authored state machines that animators run,
// read from content/animators/NAME.controller.json (format in
// content/animators/README.md).
//
// A controller is immutable once parsed and shared by every animator that
// uses it; the animator keeps all run-time state (current states, times,
// parameter values).
//
// Index: parameters, root-motion curves, pose hints, motions, events,
//        transitions, states, layers, AnimatorController, parsing and loading.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/value.h"

namespace afus {

// ---------------------------------------------------------------- parameters
enum class ParameterType { Float, Int, Bool, Trigger };
const char* parameter_type_name(ParameterType type);

struct ParameterDef {
    std::string name;
    ParameterType type = ParameterType::Float;
    float default_float = 0;
    int default_int = 0;
    bool default_bool = false;  // bools and triggers
};

// ---------------------------------------------------------------- root motion
// Velocity of the character's root in its own local frame (x right, y up,
// z forward), in metres per second at playback speed 1, keyed over the
// normalised time of one cycle and linear between keys. Before the first key
// and after the last the nearest key holds.
class RootMotionCurve {
public:
    struct Key {
        float time = 0;  // normalised, 0..1
        Vec3 velocity;
    };
    RootMotionCurve() = default;
    explicit RootMotionCurve(std::vector<Key> keys);  // sorted by time

    bool empty() const { return keys_.empty(); }
    Vec3 velocity_at(float cycle_time) const;
    // Integral of the velocity over normalised time 0..cycle_time (0..1);
    // times the clip length in seconds it is the displacement in metres.
    Vec3 integral_to(float cycle_time) const;
    Vec3 integral_of_cycle() const { return cycle_integral_; }

private:
    std::vector<Key> keys_;
    std::vector<Vec3> integral_at_key_;  // integral from 0 up to each key
    Vec3 cycle_integral_;
};

// ---------------------------------------------------------------- pose hints
// What a PoseRig (pose_rig.h) does with a body's limbs. Stride and arm
// swing follow the rig's stride cycle; the sword sweep follows the state's
// own cycle (Animator::pose_phase).
struct PoseHints {
    float stride = 0;     // degrees: leg swing amplitude, legs in opposition
    float arm_swing = 0;  // degrees: arm swing amplitude, against the legs
    float lean = 0;       // degrees: torso pitch about the hips, forward positive
    float crouch = 0;     // 0 standing .. 1 fully crouched
    float tuck = 0;       // 0 .. 1, knees pulled up (jumps, falls)
    float arms_up = 0;    // degrees: both arms raised forward and up (hangs, climbs; 180 overhead)
    float arm_reach = 0;  // degrees: both arms forward (pushes, grabs)
    float swing = 0;      // degrees: sword arm sweep, up and back over the cycle (attacks)
    float lie = 0;        // 0 upright .. 1 lying on the ground (deaths); lean's sign picks front or back
    // Two-piece limbs (pose_rig.h): the rig already bends knees and elbows
    // for crouches, tucks, strides and arm swings; these add to that.
    float knee = 0;       // degrees: both shins folded back from the thighs
    float elbow = 0;      // degrees: both forearms folded forward and up from the upper arms
    float flap = 0;       // degrees: wing beat amplitude over the stride cycle (flyers)

    static PoseHints blend(const PoseHints& a, const PoseHints& b, float t);
    void add_scaled(const PoseHints& p, float w);
};

// ---------------------------------------------------------------- motions
// One clip: a single state plays one; a blend tree blends several.
struct Motion {
    std::string name;
    float length = 1;  // seconds of one cycle at speed 1
    RootMotionCurve root_motion;
    PoseHints pose;
    Vec2 position;     // blend trees: threshold (x) or point (x, y)
};

// ---------------------------------------------------------------- events
// Calls `method` on every component of the animator's object that defines it.
struct AnimationEvent {
    float time = 0;  // normalised, 0..1, fires once each time the cycle passes it
    std::string method;
    Value arg;       // null: no argument
};

// ---------------------------------------------------------------- transitions
enum class ConditionOp { Greater, Less, Equals, NotEquals, True, False, Trigger };

struct TransitionCondition {
    int parameter = -1;  // index into AnimatorController::parameters
    ConditionOp op = ConditionOp::True;
    float threshold = 0;  // greater, less, equals, not equals
};

struct Transition {
    int target = -1;                   // state index in the same layer
    std::vector<TransitionCondition> conditions;
    bool has_exit_time = false;
    float exit_time = 0;               // normalised time of the source state
    float duration = 0;                // seconds, or a fraction of the source state's length
    bool duration_is_fraction = false;
    float offset = 0;                  // normalised start time of the target
};

// ---------------------------------------------------------------- states
// OneD: linear between neighbouring thresholds of one parameter.
// TwoD: freely placed points over two parameters (gradient-band weights).
// Grid: points on a full grid over two parameters, blended bilinearly; the
//       cheap choice when one axis should only reshape the other (the
//       player's "Z" changes the pose, "X" the speed).
enum class BlendType { None, OneD, TwoD, Grid };

struct StateDef {
    std::string name;  // exact, case-sensitive
    std::string tag;
    bool loop = false;
    float speed = 1;
    int speed_parameter = -1;   // float parameter multiplying the speed, or -1
    BlendType blend = BlendType::None;
    int blend_parameters[2] = {-1, -1};
    std::vector<Motion> motions;  // one unless blended; 1D sorted by threshold
    std::vector<float> grid_x, grid_y;  // Grid: the distinct coordinates, ascending
    std::vector<int> grid_motion;       // Grid: motion index at (ix, iy), ix * grid_y.size() + iy
    std::vector<AnimationEvent> events;
    std::vector<Transition> transitions;  // in priority order
    bool has_root_motion = false;
};

struct LayerDef {
    std::string name;
    float weight = 1;          // the base layer is always 1
    bool ik_pass = false;      // calls on_animator_ik(layer) each evaluated frame
    int default_state = 0;
    std::vector<StateDef> states;
    std::vector<Transition> any_state;  // checked before the current state's own

    int find_state(std::string_view name) const;  // -1 when absent
    std::size_t max_motions = 1;

private:
    friend class ControllerParser;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Without allocating: components look states up by name every physics step.
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
};

// ---------------------------------------------------------------- controller
class AnimatorController {
public:
    std::string file;  // as named in messages ("player.controller.json")
    std::vector<ParameterDef> parameters;
    std::vector<LayerDef> layers;  // layers[0] is the base layer

    int find_parameter(std::string_view name) const;  // -1 when absent
};

// Parses a controller file's text (JSON with comments). On failure returns
// null and sets `error` to one message naming the file, the state and the field:
//   player.controller.json: state "sotiRun": field "length": expected a positive number, got -1
std::shared_ptr<const AnimatorController> parse_controller(std::string_view text, const std::string& file_label,
                                                           std::string& error);

// Loads a controller by asset path under the content folder
// ("animators/player.controller.json"; an "asset:" prefix is accepted).
// Parsed once and shared; a failure is not cached, so a fixed file loads on
// the next try.
std::shared_ptr<const AnimatorController> load_controller(std::string_view asset_path, std::string& error);
// Forgets every loaded controller (tools that edit controller files, tests).
void clear_controller_cache();

}  // namespace afus
