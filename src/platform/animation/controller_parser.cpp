// Reading controller files. Every check names the file, the state and the
// field, because these files are written by hand and read at scene load.
#include "platform/animation/animation_controller.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/content.h"

namespace afus {
namespace {

using Json = nlohmann::json;

// Thrown by ControllerParser::fail and caught in parse_controller. The message already carries the
// file label, unlike those of other exceptions.
struct ParseFailure {
    std::string message;
};

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Simple values are shown as written so the author can find them; lists and objects are named by
// kind, which keeps the message short.
std::string describe_json(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "a string " + in_quotes(j.get<std::string>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return j.dump();
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "an unreadable value";
    }
}

// Six significant digits: "0.6", "1", "1.5", as the author wrote them.
std::string number_text(double v) {
    // Bounds and grid points are floats widened to double, so 0.6 arrives as about 0.60000002; the
    // stream's default precision rounds it back.
    std::ostringstream ss;
    ss << v;
    return ss.str();
}

std::string line_column(std::string_view text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// Friend of LayerDef, which keeps its name index private.
class ControllerParser {
public:
    // A parser serves one file: the members below hold the controller and layer being built while
    // parse runs.
    explicit ControllerParser(std::string file) : file_(std::move(file)) {}

    // Parameters are read before layers because blends, speeds and conditions turn parameter names
    // into indexes at once. Any failure throws, so a half-built controller is not returned.
    std::shared_ptr<AnimatorController> parse(const Json& root) {
        auto c = std::make_shared<AnimatorController>();
        c->file = file_;
        // A borrowed pointer for the helper methods; the shared pointer c keeps the object alive
        // through the parse.
        controller_ = c.get();
        if (!root.is_object()) fail("", "expected an object with \"parameters\" and \"layers\", got " + describe_json(root));
        // Unknown fields are reported before missing ones, so a misspelt "layers" is shown as the
        // misspelling it is.
        check_keys(root, "", {"parameters", "layers"});
        if (root.contains("parameters")) parse_parameters(root["parameters"]);
        if (!root.contains("layers")) fail("", "missing field \"layers\"");
        // On a const Json, operator[] requires the key to exist, which is why the contains test
        // has to come first.
        const Json& layers = root["layers"];
        if (!layers.is_array() || layers.empty()) fail("field \"layers\"", "expected a list of at least one layer, got " + describe_json(layers));
        for (std::size_t i = 0; i < layers.size(); ++i) c->layers.push_back(parse_layer(layers[i], i));
        // Names given by default take part too: an unnamed second layer is called "layer 2" and
        // clashes with another layer given that name.
        for (std::size_t i = 0; i < c->layers.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (c->layers[i].name == c->layers[j].name)
                    fail("layer " + in_quotes(c->layers[i].name), "a second layer has this name");
        return c;
    }

private:
    // Does not return, and callers rely on this: code after a failed check may use the value as
    // valid without an else branch. An empty where leaves out the middle part of the message.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw ParseFailure{file_ + ": " + (where.empty() ? "" : where + ": ") + what};
    }

    // Builds the path shown in messages from the outside in, such as state "Run": transition 2,
    // with no stray colon when there is nothing outside.
    static std::string join(const std::string& where, const std::string& more) {
        return where.empty() ? more : where + ": " + more;
    }
    static std::string field(const std::string& where, std::string_view name) {
        return join(where, "field " + in_quotes(name));
    }

    // Refusing unknown fields matters most for optional ones: a misspelt "loop" would otherwise
    // leave the default in place without a word. obj must already be known to be an object.
    void check_keys(const Json& obj, const std::string& where, std::initializer_list<const char*> allowed) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed)
                if (it.key() == a) ok = true;
            if (!ok) {
                // The list of allowed names is built on failure alone, in the order the caller
                // gave them.
                std::string names;
                for (const char* a : allowed) names += (names.empty() ? "" : ", ") + std::string(a);
                fail(join(where, "unknown field " + in_quotes(it.key())), "expected one of " + names);
            }
        }
    }

    // Whole numbers are accepted as well as fractions. The finite test is made on the double,
    // before it is narrowed to float.
    float number(const Json& j, const std::string& where) const {
        if (!j.is_number()) fail(where, "expected a number, got " + describe_json(j));
        double d = j.get<double>();
        if (!std::isfinite(d)) fail(where, "expected a finite number");
        return static_cast<float>(d);
    }
    // Both bounds are allowed values. The message prints the number from the file rather than the
    // narrowed float.
    float number_in(const Json& j, const std::string& where, float lo, float hi) const {
        float v = number(j, where);
        if (v < lo || v > hi)
            fail(where, "expected a number from " + number_text(lo) + " to " + number_text(hi) + ", got " + j.dump());
        return v;
    }
    // Used for cycle lengths, where zero would make no sense as a duration. The test follows the
    // narrowing, so a value too small for a float, such as 1e-60, is refused as zero.
    float positive(const Json& j, const std::string& where) const {
        float v = number(j, where);
        if (!(v > 0)) fail(where, "expected a positive number, got " + j.dump());
        return v;
    }
    // Zero is allowed here because it has a use: a transition of duration 0 switches without a
    // blend.
    float non_negative(const Json& j, const std::string& where) const {
        float v = number(j, where);
        if (v < 0) fail(where, "expected zero or a positive number, got " + j.dump());
        return v;
    }
    // Strict about the type: 0, 1 and the string "true" are all refused.
    bool boolean(const Json& j, const std::string& where) const {
        if (!j.is_boolean()) fail(where, "expected true or false, got " + describe_json(j));
        return j.get<bool>();
    }
    // Nearly all strings here are names used for lookup, so empty ones are refused unless the
    // caller allows them, as it does for a state's tag.
    std::string text(const Json& j, const std::string& where, bool allow_empty = false) const {
        if (!j.is_string()) fail(where, "expected a string, got " + describe_json(j));
        std::string s = j.get<std::string>();
        if (s.empty() && !allow_empty) fail(where, "expected a name, got an empty string");
        return s;
    }
    // The order of the tests matters: the elements may be indexed only after the array and its
    // size of 3 are confirmed.
    Vec3 vector3(const Json& j, const std::string& where) const {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            fail(where, "expected [x, y, z], got " + (j.is_array() ? j.dump() : describe_json(j)));
        return {number(j[0], where), number(j[1], where), number(j[2], where)};
    }

    // Turns a name into an index into the controller's parameters. The index stays valid because
    // the list is complete before any layer is read.
    int parameter_ref(const Json& j, const std::string& where, bool want_float) const {
        std::string name = text(j, where);
        int p = controller_->find_parameter(name);
        if (p < 0) fail(where, "no parameter named " + in_quotes(name));
        // Blends and speeds ask for a float because the animator reads the float member of those
        // parameters without looking at their type.
        if (want_float && controller_->parameters[static_cast<std::size_t>(p)].type != ParameterType::Float)
            fail(where, "parameter " + in_quotes(name) + " is a " +
                            parameter_type_name(controller_->parameters[static_cast<std::size_t>(p)].type) +
                            ", expected a float");
        return p;
    }

    // ------------------------------------------------------------ parameters
    void parse_parameters(const Json& list) {
        // An empty list is fine; a controller need not have parameters.
        if (!list.is_array()) fail("field \"parameters\"", "expected a list, got " + describe_json(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& p = list[i];
            // Until the name is known, messages use the position counted from 1; after that they
            // use the name.
            std::string where = "parameter " + std::to_string(i + 1);
            if (!p.is_object()) fail(where, "expected an object with \"name\" and \"type\", got " + describe_json(p));
            if (!p.contains("name")) fail(where, "missing field \"name\"");
            ParameterDef def;
            def.name = text(p["name"], field(where, "name"));
            where = "parameter " + in_quotes(def.name);
            check_keys(p, where, {"name", "type", "default"});
            // The new definition is added at the end of the loop body, so any match here is an
            // earlier parameter.
            if (controller_->find_parameter(def.name) >= 0) fail(where, "a second parameter has this name");
            if (!p.contains("type")) fail(where, "missing field \"type\"");
            // The type must be read before the default, since it decides which kind of default is
            // accepted.
            std::string type = text(p["type"], field(where, "type"));
            if (type == "float") def.type = ParameterType::Float;
            else if (type == "int") def.type = ParameterType::Int;
            else if (type == "bool") def.type = ParameterType::Bool;
            else if (type == "trigger") def.type = ParameterType::Trigger;
            else fail(field(where, "type"), "expected float, int, bool or trigger, got " + in_quotes(type));
            // Without a default the definition keeps the value it was constructed with.
            if (p.contains("default")) {
                const Json& d = p["default"];
                std::string fw = field(where, "default");
                switch (def.type) {
                    case ParameterType::Float: def.default_float = number(d, fw); break;
                    case ParameterType::Int:
                        // The test is on how the number is written: 2 is accepted but 2.0 is
                        // refused, since JSON reads it as a floating-point number.
                        if (!d.is_number_integer()) fail(fw, "expected a whole number, got " + describe_json(d));
                        def.default_int = d.get<int>();
                        break;
                    case ParameterType::Bool:
                    case ParameterType::Trigger: def.default_bool = boolean(d, fw); break;
                }
            }
            controller_->parameters.push_back(std::move(def));
        }
    }

    // ------------------------------------------------------------ layers
    LayerDef parse_layer(const Json& j, std::size_t index) {
        // This text serves two purposes: it locates errors, and it becomes the name of an unnamed
        // upper layer, so the second one is called "layer 2".
        std::string where = "layer " + std::to_string(index + 1);
        if (!j.is_object()) fail(where, "expected an object, got " + describe_json(j));
        LayerDef layer;
        layer.name = j.contains("name") ? text(j["name"], field(where, "name")) : (index == 0 ? "Base Layer" : where);
        where = "layer " + in_quotes(layer.name);
        // Messages about states in the base layer start at the state, while those in an upper
        // layer begin with the layer's name, as in layer "Arms": state "Wave".
        layer_prefix_ = index == 0 ? "" : where;
        check_keys(j, where, {"name", "weight", "ikPass", "defaultState", "states", "anyState"});
        if (j.contains("weight")) {
            // The range is checked for the base layer too, so a weight of 2 is an error there even
            // though a valid one is then replaced by 1.
            layer.weight = number_in(j["weight"], field(where, "weight"), 0, 1);
            if (index == 0) layer.weight = 1;  // the base layer always counts fully
        }
        if (j.contains("ikPass")) layer.ik_pass = boolean(j["ikPass"], field(where, "ikPass"));
        if (!j.contains("states")) fail(where, "missing field \"states\"");
        // At least one state is required because the animator asserts that every layer is in a
        // valid state whenever it advances.
        const Json& states = j["states"];
        if (!states.is_array() || states.empty())
            fail(field(where, "states"), "expected a list of at least one state, got " + describe_json(states));

        // Names first, so that transitions may point at states written later.
        for (std::size_t i = 0; i < states.size(); ++i) {
            const Json& s = states[i];
            std::string sw = join(layer_prefix_, "state " + std::to_string(i + 1));
            if (!s.is_object()) fail(sw, "expected an object, got " + describe_json(s));
            if (!s.contains("name")) fail(sw, "missing field \"name\"");
            StateDef def;
            def.name = text(s["name"], field(sw, "name"));
            // Checked before the insertion because emplace leaves an existing entry alone and
            // would let the duplicate pass unnoticed.
            if (layer.index_.count(def.name))
                fail(join(layer_prefix_, "state " + in_quotes(def.name)), "a second state has this name");
            // The stored index is the position the state is about to take. States must not be
            // reordered afterwards, since transitions keep these indexes as their targets.
            layer.index_.emplace(def.name, static_cast<int>(layer.states.size()));
            layer.states.push_back(std::move(def));
        }
        // Set once all names are in the index, because parse_transition looks up its targets
        // through this pointer.
        layer_ = &layer;
        // The first pass added one definition per entry in file order, so the same i pairs the
        // JSON with its definition.
        for (std::size_t i = 0; i < states.size(); ++i) parse_state(states[i], layer.states[i]);
        // Has to follow parse_state, which fills in the motions; before that every count is zero.
        for (const StateDef& s : layer.states) layer.max_motions = std::max(layer.max_motions, s.motions.size());

        if (j.contains("defaultState")) {
            // The name is resolved to an index here, so a wrong one fails at load. When the field
            // is absent, the layer's initial default state stands.
            std::string name = text(j["defaultState"], field(where, "defaultState"));
            layer.default_state = layer.find_state(name);
            if (layer.default_state < 0) fail(field(where, "defaultState"), "no state named " + in_quotes(name));
        }
        // Read while layer_ is still set, since these transitions look up states in the same way
        // as a state's own. Their order in the file is their priority.
        if (j.contains("anyState")) {
            const Json& list = j["anyState"];
            std::string aw = join(layer_prefix_, "anyState");
            if (!list.is_array()) fail(aw, "expected a list of transitions, got " + describe_json(list));
            for (std::size_t i = 0; i < list.size(); ++i)
                layer.any_state.push_back(parse_transition(list[i], join(aw, "transition " + std::to_string(i + 1))));
        }
        // The pointer refers to a local object that is about to be returned, so it must not
        // outlive this call.
        layer_ = nullptr;
        return layer;
    }

    // ------------------------------------------------------------ states
    void parse_state(const Json& s, StateDef& def) {
        // The definition already has its name from the first pass; this fills in the rest.
        std::string where = join(layer_prefix_, "state " + in_quotes(def.name));
        check_keys(s, where,
                   {"name", "tag", "length", "loop", "speed", "speedParameter", "rootMotion", "events", "pose", "blend",
                    "transitions"});
        // The one string that may be empty, which is the same as having no tag text.
        if (s.contains("tag")) def.tag = text(s["tag"], field(where, "tag"), true);
        if (s.contains("loop")) def.loop = boolean(s["loop"], field(where, "loop"));
        // Zero and negative speeds are accepted: Animator::rate_of turns both into a rate of 0,
        // which holds the pose.
        if (s.contains("speed")) def.speed = number(s["speed"], field(where, "speed"));
        if (s.contains("speedParameter"))
            def.speed_parameter = parameter_ref(s["speedParameter"], field(where, "speedParameter"), true);

        if (s.contains("blend")) {
            // These fields would have no effect beside a blend, so they are refused rather than
            // ignored.
            for (const char* clip_only : {"length", "rootMotion", "pose"})
                if (s.contains(clip_only))
                    fail(field(where, clip_only), "a blended state takes this from each of its motions");
            parse_blend(s["blend"], def, field(where, "blend"));
        } else {
            // A plain state becomes a state with one motion that carries its name, so lengths,
            // weights and root motion are handled alike for both kinds.
            Motion m;
            m.name = def.name;
            if (!s.contains("length")) fail(where, "missing field \"length\" (seconds of one cycle)");
            m.length = positive(s["length"], field(where, "length"));
            if (s.contains("rootMotion")) m.root_motion = parse_root_motion(s["rootMotion"], field(where, "rootMotion"));
            if (s.contains("pose")) m.pose = parse_pose(s["pose"], field(where, "pose"));
            def.motions.push_back(std::move(m));
        }
        // Worked out after either branch has filled the motions. It lets advance_state skip the
        // root motion sum for states that have none.
        for (const Motion& m : def.motions)
            if (!m.root_motion.empty()) def.has_root_motion = true;

        if (s.contains("events")) {
            // Events keep the order of the file, and the animator queues them in that order, not
            // by time.
            const Json& list = s["events"];
            std::string ew = field(where, "events");
            if (!list.is_array()) fail(ew, "expected a list, got " + describe_json(list));
            for (std::size_t i = 0; i < list.size(); ++i)
                def.events.push_back(parse_event(list[i], join(ew, "event " + std::to_string(i + 1))));
        }
        if (s.contains("transitions")) {
            // The order matters: when several transitions are ready in the same pass, the animator
            // takes the one written first.
            const Json& list = s["transitions"];
            std::string tw = field(where, "transitions");
            if (!list.is_array()) fail(tw, "expected a list, got " + describe_json(list));
            for (std::size_t i = 0; i < list.size(); ++i)
                def.transitions.push_back(parse_transition(list[i], join(where, "transition " + std::to_string(i + 1))));
        }
    }

    void parse_blend(const Json& b, StateDef& def, const std::string& where) {
        // Expects a state with no motions yet, because the duplicate check below compares against
        // those already added.
        if (!b.is_object()) fail(where, "expected an object with \"type\", \"parameters\" and \"motions\", got " + describe_json(b));
        check_keys(b, where, {"type", "parameters", "motions"});
        if (!b.contains("type")) fail(where, "missing field \"type\"");
        std::string type = text(b["type"], field(where, "type"));
        // dims is both the number of parameters the blend needs and the number of coordinates in
        // each motion's "at".
        int dims = 0;
        if (type == "1d") { def.blend = BlendType::OneD; dims = 1; }
        else if (type == "2d") { def.blend = BlendType::TwoD; dims = 2; }
        else if (type == "grid") { def.blend = BlendType::Grid; dims = 2; }
        else fail(field(where, "type"), "expected \"1d\", \"2d\" or \"grid\", got " + in_quotes(type));
        if (!b.contains("parameters")) fail(where, "missing field \"parameters\"");
        const Json& params = b["parameters"];
        // The count must match exactly: a second parameter on a 1d blend is an error rather than
        // being ignored.
        if (!params.is_array() || static_cast<int>(params.size()) != dims)
            fail(field(where, "parameters"), std::string("expected a list of ") + (dims == 1 ? "one float parameter" : "two float parameters"));
        for (int i = 0; i < dims; ++i)
            def.blend_parameters[i] = parameter_ref(params[static_cast<std::size_t>(i)], field(where, "parameters"), true);
        if (!b.contains("motions")) fail(where, "missing field \"motions\"");
        const Json& motions = b["motions"];
        if (!motions.is_array() || motions.empty())
            fail(field(where, "motions"), "expected a list of at least one motion, got " + describe_json(motions));
        for (std::size_t i = 0; i < motions.size(); ++i) {
            const Json& m = motions[i];
            std::string mw = join(where, "motion " + std::to_string(i + 1));
            if (!m.is_object()) fail(mw, "expected an object, got " + describe_json(m));
            check_keys(m, mw, {"name", "at", "length", "rootMotion", "pose"});
            Motion motion;
            // The name is optional and serves the messages here: once known, it replaces the
            // motion's number in them.
            if (m.contains("name")) motion.name = text(m["name"], field(mw, "name"));
            if (!motion.name.empty()) mw = join(where, "motion " + in_quotes(motion.name));
            if (!m.contains("at")) fail(mw, "missing field \"at\"");
            const Json& at = m["at"];
            if (dims == 1) {
                // A 1d motion gets 0 for its second coordinate, so the comparison of positions
                // below comes down to the one number written.
                motion.position = {number(at, field(mw, "at")), 0};
            } else {
                // The size is confirmed before the elements are read; number then checks that each
                // is numeric.
                if (!at.is_array() || at.size() != 2) fail(field(mw, "at"), "expected [x, y], got " + describe_json(at));
                motion.position = {number(at[0], field(mw, "at")), number(at[1], field(mw, "at"))};
            }
            if (!m.contains("length")) fail(mw, "missing field \"length\" (seconds of one cycle)");
            motion.length = positive(m["length"], field(mw, "length"));
            if (m.contains("rootMotion")) motion.root_motion = parse_root_motion(m["rootMotion"], field(mw, "rootMotion"));
            if (m.contains("pose")) motion.pose = parse_pose(m["pose"], field(mw, "pose"));
            // Two motions at one point would divide by a zero distance in the 2d weights, and in a
            // grid the later one would take the other's place.
            for (const Motion& other : def.motions)
                if (other.position == motion.position) fail(field(mw, "at"), "another motion of this blend sits at the same point");
            def.motions.push_back(std::move(motion));
        }
        // blend_weights_1d takes the first and last motions as the lowest and highest thresholds
        // and searches neighbours in between, so it needs this order. The file may list them in
        // any order.
        if (def.blend == BlendType::OneD)
            std::sort(def.motions.begin(), def.motions.end(),
                      [](const Motion& a, const Motion& b) { return a.position.x < b.position.x; });
        // Must come after the last change to the motions, because the grid stores their indexes.
        if (def.blend == BlendType::Grid) build_grid(def, field(where, "motions"));
    }

    void build_grid(StateDef& def, const std::string& where) const {
        for (const Motion& m : def.motions) {
            // Coordinates are compared exactly, so 0.5 and 0.5001 make two separate lines, and
            // each then needs motions of its own.
            if (std::find(def.grid_x.begin(), def.grid_x.end(), m.position.x) == def.grid_x.end())
                def.grid_x.push_back(m.position.x);
            if (std::find(def.grid_y.begin(), def.grid_y.end(), m.position.y) == def.grid_y.end())
                def.grid_y.push_back(m.position.y);
        }
        // blend_weights_grid finds the neighbouring lines by walking upwards, so both axes must be
        // in ascending order.
        std::sort(def.grid_x.begin(), def.grid_x.end());
        std::sort(def.grid_y.begin(), def.grid_y.end());
        const std::size_t nx = def.grid_x.size(), ny = def.grid_y.size();
        // -1 marks a crossing without a motion, which the check at the end looks for.
        def.grid_motion.assign(nx * ny, -1);
        for (std::size_t i = 0; i < def.motions.size(); ++i) {
            const Vec2 p = def.motions[i].position;
            // The search cannot miss, since the lines were gathered from these same positions.
            auto ix = static_cast<std::size_t>(std::find(def.grid_x.begin(), def.grid_x.end(), p.x) - def.grid_x.begin());
            auto iy = static_cast<std::size_t>(std::find(def.grid_y.begin(), def.grid_y.end(), p.y) - def.grid_y.begin());
            def.grid_motion[ix * ny + iy] = static_cast<int>(i);
        }
        // The weights use these entries directly as indexes, so no -1 may remain. With motions at
        // [0, 0], [1, 0] and [0, 1], this reports none at [1, 1].
        for (std::size_t ix = 0; ix < nx; ++ix)
            for (std::size_t iy = 0; iy < ny; ++iy)
                if (def.grid_motion[ix * ny + iy] < 0)
                    fail(where, "a grid needs a motion at every point; none at [" + number_text(def.grid_x[ix]) + ", " +
                                    number_text(def.grid_y[iy]) + "]");
    }

    RootMotionCurve parse_root_motion(const Json& j, const std::string& where) const {
        // A constant velocity [x, y, z], or keys { "time", "velocity" }.
        if (j.is_array() && !j.empty() && j[0].is_number()) return RootMotionCurve({{0, vector3(j, where)}});
        // A list whose first element is a number was taken above as a constant velocity, stored as
        // a single key at time 0. Any other list is read as keys.
        if (!j.is_array()) fail(where, "expected [x, y, z] or a list of keys, got " + describe_json(j));
        std::vector<RootMotionCurve::Key> keys;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Json& k = j[i];
            std::string kw = join(where, "key " + std::to_string(i + 1));
            if (!k.is_object()) fail(kw, "expected { \"time\": t, \"velocity\": [x, y, z] }, got " + describe_json(k));
            check_keys(k, kw, {"time", "velocity"});
            if (!k.contains("time")) fail(kw, "missing field \"time\"");
            if (!k.contains("velocity")) fail(kw, "missing field \"velocity\"");
            RootMotionCurve::Key key;
            // Key times are fractions of the cycle, not seconds, so a curve keeps its shape when
            // the length changes.
            key.time = number_in(k["time"], field(kw, "time"), 0, 1);
            key.velocity = vector3(k["velocity"], field(kw, "velocity"));
            // Equal times are refused along with falling ones, so there is no more than one
            // velocity for any moment.
            if (!keys.empty() && key.time <= keys.back().time)
                fail(field(kw, "time"), "keys must be in increasing time");
            keys.push_back(key);
        }
        return RootMotionCurve(std::move(keys));
    }

    PoseHints parse_pose(const Json& j, const std::string& where) const {
        if (!j.is_object()) fail(where, "expected an object of pose hints, got " + describe_json(j));
        // A new hint has to be added both here and in the slots table: missing here, it is refused
        // as unknown; missing there, it is accepted but not stored.
        check_keys(j, where, {"stride", "armSwing", "lean", "crouch", "tuck", "armsUp", "armReach", "swing", "lie",
                            "knee", "elbow", "flap"});
        PoseHints p;
        // Pairs a field name with the member it fills, so one loop can read all the hints.
        struct Slot {
            const char* name;
            float PoseHints::*member;
        };
        static const Slot slots[] = {{"stride", &PoseHints::stride},   {"armSwing", &PoseHints::arm_swing},
                                     {"lean", &PoseHints::lean},       {"crouch", &PoseHints::crouch},
                                     {"tuck", &PoseHints::tuck},       {"armsUp", &PoseHints::arms_up},
                                     {"armReach", &PoseHints::arm_reach}, {"swing", &PoseHints::swing},
                                     {"lie", &PoseHints::lie},         {"knee", &PoseHints::knee},
                                     {"elbow", &PoseHints::elbow},     {"flap", &PoseHints::flap}};
        // Hints left out keep the values of a default PoseHints. No range is imposed beyond being
        // finite.
        for (const Slot& s : slots)
            if (j.contains(s.name)) p.*s.member = number(j[s.name], field(where, s.name));
        return p;
    }

    AnimationEvent parse_event(const Json& j, const std::string& where) const {
        if (!j.is_object()) fail(where, "expected { \"time\": t, \"method\": name }, got " + describe_json(j));
        check_keys(j, where, {"time", "method", "arg"});
        AnimationEvent e;
        if (!j.contains("time")) fail(where, "missing field \"time\"");
        // A fraction of the cycle: 0.5 in a 2 second cycle is one second in at speed 1.
        e.time = number_in(j["time"], field(where, "time"), 0, 1);
        if (!j.contains("method")) fail(where, "missing field \"method\"");
        e.method = text(j["method"], field(where, "method"));
        if (j.contains("arg")) {
            const Json& a = j["arg"];
            // Integers are tested before numbers in general because is_number is true for both; 3
            // is kept as an integer and 3.0 as a number. Null, lists and objects are refused.
            if (a.is_boolean()) e.arg = Value::boolean(a.get<bool>());
            else if (a.is_number_integer()) e.arg = Value::integer(a.get<std::int64_t>());
            else if (a.is_number()) e.arg = Value::number(a.get<double>());
            else if (a.is_string()) e.arg = Value::string(a.get<std::string>());
            else fail(field(where, "arg"), "expected a number, a string or true/false, got " + describe_json(a));
        }
        return e;
    }

    // ------------------------------------------------------------ transitions
    Transition parse_transition(const Json& j, std::string where) const {
        // Relies on layer_ and its complete name index. where is taken by value because the
        // target's name is added to it below.
        if (!j.is_object()) fail(where, "expected an object with \"to\", got " + describe_json(j));
        check_keys(j, where, {"to", "conditions", "exitTime", "duration", "durationFraction", "offset"});
        Transition t;
        if (!j.contains("to")) fail(where, "missing field \"to\"");
        std::string to = text(j["to"], field(where, "to"));
        // Targets are looked up in the current layer alone, so a transition cannot lead to a state
        // of another layer.
        t.target = layer_->find_state(to);
        if (t.target < 0) fail(field(where, "to"), "no state named " + in_quotes(to) + " in this layer");
        where += " (to " + in_quotes(to) + ")";
        if (j.contains("exitTime")) {
            t.has_exit_time = true;
            // Counted in cycles and allowed to go above 1: in a looping state 2.5 means after two
            // and a half cycles, while 0.75 comes round in each cycle.
            t.exit_time = non_negative(j["exitTime"], field(where, "exitTime"));
        }
        // Both fields are stored in the same member, so one would overwrite the other.
        if (j.contains("duration") && j.contains("durationFraction"))
            fail(where, "give either \"duration\" (seconds) or \"durationFraction\", not both");
        if (j.contains("duration")) t.duration = non_negative(j["duration"], field(where, "duration"));
        if (j.contains("durationFraction")) {
            // Stored as a plain number with a flag; the animator turns it into seconds when the
            // transition starts, because a blended state's length depends on its weights at that
            // moment.
            t.duration = non_negative(j["durationFraction"], field(where, "durationFraction"));
            t.duration_is_fraction = true;
        }
        if (j.contains("offset")) t.offset = number_in(j["offset"], field(where, "offset"), 0, 1);
        if (j.contains("conditions")) {
            const Json& list = j["conditions"];
            if (!list.is_array()) fail(field(where, "conditions"), "expected a list, got " + describe_json(list));
            for (std::size_t i = 0; i < list.size(); ++i)
                t.conditions.push_back(parse_condition(list[i], join(where, "condition " + std::to_string(i + 1))));
        }
        // An empty condition list counts as true in conditions_hold, so without an exit time
        // nothing would hold the transition back.
        if (t.conditions.empty() && !t.has_exit_time)
            fail(where, "needs \"conditions\" or an \"exitTime\" (it would otherwise fire every frame)");
        return t;
    }

    TransitionCondition parse_condition(const Json& j, const std::string& where) const {
        if (!j.is_object()) fail(where, "expected { \"param\": name, \"op\": ... }, got " + describe_json(j));
        check_keys(j, where, {"param", "op", "value"});
        TransitionCondition c;
        if (!j.contains("param")) fail(where, "missing field \"param\"");
        // Any type of parameter is accepted at this point; whether it suits the operator is
        // decided below.
        c.parameter = parameter_ref(j["param"], field(where, "param"), false);
        const ParameterDef& p = controller_->parameters[static_cast<std::size_t>(c.parameter)];
        if (!j.contains("op")) fail(where, "missing field \"op\"");
        std::string op = text(j["op"], field(where, "op"));
        bool numeric = p.type == ParameterType::Float || p.type == ParameterType::Int;
        // Set by the four comparisons. The other operators read a bool or trigger and have nothing
        // to compare with.
        bool needs_value = false;
        if (op == "greater") { c.op = ConditionOp::Greater; needs_value = true; }
        else if (op == "less") { c.op = ConditionOp::Less; needs_value = true; }
        else if (op == "equals") { c.op = ConditionOp::Equals; needs_value = true; }
        else if (op == "notEquals") { c.op = ConditionOp::NotEquals; needs_value = true; }
        else if (op == "true") c.op = ConditionOp::True;
        else if (op == "false") c.op = ConditionOp::False;
        else if (op == "trigger") c.op = ConditionOp::Trigger;
        else fail(field(where, "op"), "expected greater, less, equals, notEquals, true, false or trigger, got " + in_quotes(op));
        // This is where operators and types are matched: conditions_hold picks the member to read
        // by operator and does not check again. Equality is for ints, so a float parameter has
        // just greater and less.
        bool fits = false;
        switch (c.op) {
            case ConditionOp::Greater:
            case ConditionOp::Less: fits = numeric; break;
            case ConditionOp::Equals:
            case ConditionOp::NotEquals: fits = p.type == ParameterType::Int; break;
            case ConditionOp::True:
            case ConditionOp::False: fits = p.type == ParameterType::Bool; break;
            case ConditionOp::Trigger: fits = p.type == ParameterType::Trigger; break;
        }
        if (!fits)
            fail(field(where, "op"), in_quotes(op) + " does not apply to the " + parameter_type_name(p.type) + " parameter " +
                                         in_quotes(p.name));
        if (needs_value) {
            if (!j.contains("value")) fail(where, "missing field \"value\"");
            c.threshold = number(j["value"], field(where, "value"));
            // A threshold of 2.5 would be cut to 2 when compared for equality, so an int parameter
            // must be given a whole number.
            if (p.type == ParameterType::Int && !j["value"].is_number_integer())
                fail(field(where, "value"), "expected a whole number for the int parameter " + in_quotes(p.name));
        } else if (j.contains("value")) {
            // A value that would have no effect is refused, like an unknown field.
            fail(field(where, "value"), in_quotes(op) + " takes no value");
        }
        return c;
    }

    std::string file_;
    // Not owned; set at the start of parse and used to look up and add parameters.
    AnimatorController* controller_ = nullptr;
    // Set while a layer's states and transitions are read, after its names are known, and null
    // before that.
    LayerDef* layer_ = nullptr;
    std::string layer_prefix_;  // empty for the base layer
};

std::shared_ptr<const AnimatorController> parse_controller(std::string_view text, const std::string& file_label,
                                                           std::string& error) {
    // Bad input is reported through error and a null result, not by an exception. On success error
    // stays empty.
    error.clear();
    Json root;
    try {
        // The null argument means no callback, and true asks for exceptions, which the handler
        // below depends on. Comments are allowed in the text.
        root = Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // The library counts bytes from 1 while line_column expects an offset from 0, so byte 5
        // becomes offset 4. The test keeps a byte of 0 from wrapping round to a huge offset.
        error = file_label + ": " + line_column(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    try {
        ControllerParser parser(file_label);
        return parser.parse(root);
    } catch (const ParseFailure& f) {
        // Used as it stands because fail has already put the file label in front.
        error = f.message;
    } catch (const std::exception& e) {
        // Other exceptions, such as those from the JSON library, know nothing of the file, so the
        // label is added here.
        error = file_label + ": " + e.what();
    }
    return nullptr;
}

// ---------------------------------------------------------------- loading

namespace {
// The map is created on first use and shared by load_controller and clear_controller_cache. No
// lock guards it, so both should be called from one thread.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}
}  // namespace

std::shared_ptr<const AnimatorController> load_controller(std::string_view asset_path, std::string& error) {
    error.clear();
    // rfind from position 0 matches at the start alone, and 6 is the length of "asset:". Removing
    // it lets "asset:anim/hero.json" and "anim/hero.json" share one cache entry.
    if (asset_path.rfind("asset:", 0) == 0) asset_path.remove_prefix(6);
    std::string key(asset_path);
    auto& c = cache();
    // A hit returns the same shared object without touching the file, so edits on disk are not
    // seen until the cache is cleared.
    if (auto it = c.find(key); it != c.end()) return it->second;
    std::optional<std::string> full = resolve_asset_path(asset_path);
    if (!full) {
        // Failures here and below are not cached, so a later call tries the file again.
        error = "missing controller \"" + key + "\" (under " + content_root() + ")";
        return nullptr;
    }
    std::optional<std::string> content = read_text_file(*full);
    if (!content) {
        error = key + ": cannot be read";
        return nullptr;
    }
    // Messages show just the file name: "anim/hero.json" becomes "hero.json", and a key without a
    // slash is used whole.
    auto slash = key.find_last_of('/');
    std::string label = slash == std::string::npos ? key : key.substr(slash + 1);
    auto controller = parse_controller(*content, label, error);
    // A failed parse leaves a null pointer, which must stay out of the map: a later hit would
    // return it with an empty error.
    if (controller) c.emplace(key, controller);
    return controller;
}

// Drops just the cache's own references: a controller still held elsewhere stays alive, while the
// next load reads the file again and makes a new object.
void clear_controller_cache() { cache().clear(); }

}  // namespace afus
