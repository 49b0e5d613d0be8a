// The interface sample scene, built by a small stand-in for the scene loader
// (so the sample is checked against the component names and fields today),
// then clicked through as its scenario does.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/event.h"
#include "ui_fixture.h"

namespace afus {
namespace {

using Json = nlohmann::json;

// Builds a scene file's objects, components and fields. Only what the
// interface sample uses is understood; anything else fails the test.
class MiniSceneBuilder {
public:
    explicit MiniSceneBuilder(World& world) : world_(world) {}

    // Three passes over the whole file: all objects, then all components, then fields. A field may
    // refer to an object or component that appears later in the file, so setting fields any
    // earlier would leave such references dangling. The batch keeps the half-built scene inside
    // one begin and end pair.
    void build(const Json& file) {
        world_.begin_batch();
        for (const Json& o : file.at("objects")) create(o, nullptr);
        for (auto& [entry, object] : made_) add_components(*entry, *object);
        for (auto& [entry, object] : made_) set_fields(*entry, *object);
        world_.end_batch();
    }
    // Returns null for an unknown id, which reference() turns into a test failure.
    Object* find(const std::string& id) const {
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second;
    }

private:
    // Works depth first, so a parent is recorded before its children. A duplicate id is a fatal
    // failure, which returns from this call only: that entry's children are not built, while the
    // rest of the file goes on.
    void create(const Json& entry, Object* parent) {
        Object& o = world_.create_object(entry.value("name", "Object"), parent);
        o.set_active(entry.value("active", true));
        if (entry.contains("id")) {
            ASSERT_FALSE(ids_.count(entry["id"])) << "duplicate id " << entry["id"];
            ids_[entry["id"]] = &o;
            o.set_scene_id(entry["id"]);
        }
        made_.emplace_back(&entry, &o);
        if (entry.contains("children"))
            for (const Json& c : entry["children"]) create(c, &o);
    }
    // Adds components in the order of the file's list, which set_fields relies on.
    void add_components(const Json& entry, Object& o) {
        for (const Json& c : entry.value("components", Json::array())) {
            const TypeInfo* type = TypeRegistry::instance().find(c.at("type").get<std::string>());
            ASSERT_TRUE(type) << "unknown type " << c["type"] << " on " << o.name();
            o.add_component(*type);
        }
    }
    void set_fields(const Json& entry, Object& o) {
        std::size_t index = 0;
        for (const Json& c : entry.value("components", Json::array())) {
            // Components are matched to entries by position, not by type, so an object may carry
            // two of the same type. This holds only while the object's list has the file's
            // components in the file's order.
            Component& comp = *o.components()[index++];
            for (auto& [key, value] : c.items()) {
                if (key == "type") continue;
                const FieldInfo* f = comp.type().find_field(key);
                ASSERT_TRUE(f) << o.name() << " (" << comp.type().name << "): unknown field " << key;
                // The setter reports a problem as text, and an empty string means the value was
                // accepted.
                std::string err = f->set(comp.type().self(&comp), convert(*f, value));
                EXPECT_EQ(err, "") << o.name() << " (" << comp.type().name << "): field " << key;
            }
        }
    }
    // Resolves "#id" to an object and "#id/Type" to a component on it: "#volume/Slider" splits
    // into the id "volume" and the type "Slider". Failures are recorded with EXPECT and an empty
    // value is returned, because the fatal ASSERT macros cannot be used in a function that returns
    // a value.
    Value reference(const std::string& text) {
        EXPECT_EQ(text.rfind('#', 0), 0u) << text;
        std::string id = text.substr(1), type;
        if (auto slash = id.find('/'); slash != std::string::npos) {
            type = id.substr(slash + 1);
            id = id.substr(0, slash);
        }
        Object* o = find(id);
        EXPECT_TRUE(o) << "dangling reference " << text;
        if (!o) return {};
        if (type.empty() || type == "Object") return Value::object(o->handle());
        // An unknown type name and a type the object does not have both end as a null component
        // and fail below.
        const TypeInfo* t = TypeRegistry::instance().find(type);
        Component* c = t ? o->get_component(*t) : nullptr;
        EXPECT_TRUE(c) << "no " << type << " on #" << id;
        return c ? Value::component(c->handle()) : Value{};
    }
    Value plain(const Json& j) {
        if (j.is_boolean()) return Value::boolean(j.get<bool>());
        // Integers must be tested first, since is_number is true for them as well and they would
        // all become floating point. Arrays are told apart by length alone: two numbers make a
        // vector, four a colour, and other lengths fail.
        if (j.is_number_integer()) return Value::integer(j.get<std::int64_t>());
        if (j.is_number()) return Value::number(j.get<double>());
        if (j.is_string()) return Value::string(j.get<std::string>());
        if (j.is_array() && j.size() == 2) return Value::vector(Vec2{j[0].get<float>(), j[1].get<float>()});
        if (j.is_array() && j.size() == 4)
            return Value::vector(Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()});
        ADD_FAILURE() << "value not understood: " << j.dump();
        return {};
    }
    // The field's kind decides how the JSON is read, because a reference and ordinary text are
    // both plain strings in the file.
    Value convert(const FieldInfo& f, const Json& j) {
        switch (f.kind) {
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: return reference(j.get<std::string>());
            case FieldKind::Event: {
                std::vector<Value> bindings;
                for (const Json& b : j) {
                    std::vector<std::pair<std::string, Value>> m{{"target", reference(b.at("target"))},
                                                                 {"method", Value::string(b.at("method"))}};
                    // The argument is optional and read as a plain value, so a string starting
                    // with "#" would be passed on as text, not resolved.
                    if (b.contains("arg")) m.emplace_back("arg", plain(b["arg"]));
                    bindings.push_back(Value::map(std::move(m)));
                }
                return Value::list(std::move(bindings));
            }
            default: return plain(j);
        }
    }

    World& world_;
    std::map<std::string, Object*> ids_;
    // Points into the parsed JSON, so the document given to build has to stay alive and unchanged
    // while the passes run.
    std::vector<std::pair<const Json*, Object*>> made_;
};

class SampleScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Types have to be registered before the build, which looks them up by name.
        register_ui_components();
        register_input_components();
        std::ifstream in(std::string(AFUS_CONTENT_DIR) + "/scenes/samples/ui.scene.json");
        ASSERT_TRUE(in) << "missing ui.scene.json";
        std::stringstream text;
        text << in.rdbuf();
        // The third argument lets a syntax error throw, and the last allows comments in the scene
        // file.
        file = Json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
        input.set_screen_size({1280, 720});
        builder.build(file);
        frame();
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step_frame(1.0f / 60.0f);
    }
    // What the scenario's "click" step does: down and up at the centre.
    void click(const char* id) {
        std::optional<ScreenRect> r = ui_screen_rect(*builder.find(id));
        ASSERT_TRUE(r) << id;
        // Press and release are queued together and handled in order by the next frame.
        input.feed_mouse_button(0, true, r->center());
        input.feed_mouse_button(0, false, r->center());
        frame(2);
    }
    // Reads the object's own flag, so a hidden parent does not change the answer.
    bool active(const char* id) { return builder.find(id)->active_self(); }

    Json file;
    World world;
    // Members are initialised in the order they are declared, so the world has to stay above this
    // reference and the builder.
    InputSystem& input = world.system<InputSystem>();
    MiniSceneBuilder builder{world};
};

// Panel A is the one shown when the scene loads. Each click must hide the previous panel as well
// as show its own, so both are checked.
TEST_F(SampleScene, TheTabsShowOnePanelEach) {
    EXPECT_TRUE(active("panelA"));
    click("buttonB");
    EXPECT_FALSE(active("panelA"));
    EXPECT_TRUE(active("panelB"));
    click("buttonC");
    EXPECT_FALSE(active("panelB"));
    EXPECT_TRUE(active("panelC"));
    click("buttonA");
    EXPECT_TRUE(active("panelA"));
    EXPECT_FALSE(active("panelC"));
}

TEST_F(SampleScene, TheToggleAndTheSliderDriveTheirBindings) {
    click("soundToggle");
    EXPECT_FALSE(builder.find("soundToggle")->get_component<Toggle>()->is_on);
    EXPECT_FALSE(active("soundLabel"));
    click("volume");  // the middle of the track
    EXPECT_NEAR(builder.find("volume")->get_component<Slider>()->value(), 0.5f, 0.01f);
    // The meter is never touched directly; it follows the slider through the binding in the scene
    // file.
    EXPECT_NEAR(builder.find("meter")->get_component<Image>()->fill_amount(), 0.5f, 0.01f);
}

TEST_F(SampleScene, TheJoystickFeedsTheMoveAxes) {
    Vec2 c = ui_screen_rect(*builder.find("joystick"))->center();
    input.feed_touch(0, TouchPhase::Began, c);
    frame();
    // A drag of 100 pixels to the right is enough for full deflection, and lifting the finger must
    // bring the axis back to exactly zero.
    input.feed_touch(0, TouchPhase::Moved, c + Vec2{100, 0});
    frame();
    EXPECT_FLOAT_EQ(input.axis_raw("Horizontal"), 1.0f);
    input.feed_touch(0, TouchPhase::Ended, c + Vec2{100, 0});
    frame();
    EXPECT_EQ(input.axis_raw("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace afus
