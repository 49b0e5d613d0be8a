// Values the physics components refuse, where the scene loader meets them
// first: on a scratch component (made by its type, never on an object), and
// then in a scene file, where the refusal is the file's one located error.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_data.h"

namespace afus::test {
namespace {

// One table of bad field values drives two tests: the first sets each value through the type
// registry on a component that belongs to no object, the second writes it into scene text and
// parses that. Two more tests cover values that must be accepted and the same refusals through the
// setters that code calls. The fixture registers the physics types and sets the content root
// before each test, because the table finds types by name and gives assets as relative paths.
struct Refused {
    const char* type;
    const char* field;
    Value value;       // as the loader hands it over ("asset:" already taken off)
    // Pasted into the scene text as it stands, so a string carries its own quotes. Keep it in step
    // with value by hand.
    const char* json;  // the same value in a scene file
    // Matched as a part of the error, so the text around it may differ between the two tests.
    const char* reason;
};

// The same path fails for three different reasons: sharedMaterial reads it as a material and meets
// a field it does not know, material wants an inline object instead of a string, and mesh takes
// built-in names.
std::vector<Refused> refused_values() {
    return {
        {"RigidBody", "mass", Value::number(0), "0", "mass must be positive, got 0"},
        {"RigidBody", "mass", Value::integer(-1), "-1", "mass must be positive, got -1"},
        {"CapsuleCollider", "direction", Value::integer(5), "5", "direction 5 is not 0, 1 or 2"},
        {"CapsuleCollider", "direction", Value::integer(-1), "-1", "direction -1 is not 0, 1 or 2"},
        {"BoxCollider", "sharedMaterial", Value::string("scenes/build.json"), "\"asset:scenes/build.json\"",
         "scenes/build.json: unknown field \"scenes\""},
        {"SphereCollider", "material", Value::string("scenes/build.json"), "\"asset:scenes/build.json\"",
         "expected an object of settings"},
        {"MeshCollider", "mesh", Value::string("scenes/build.json"), "\"asset:scenes/build.json\"",
         "mesh \"scenes/build.json\" is not a built-in mesh"},
    };
}

class PhysicsScratchFields : public ::testing::Test {
protected:
    void SetUp() override {
        set_content_root(AFUS_CONTENT_DIR);
        register_physics_components();
    }
    // The name must already be registered, so call this only after SetUp. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    static const TypeInfo& type_named(const char* name) {
        const TypeInfo* t = TypeRegistry::instance().find(name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
};

TEST_F(PhysicsScratchFields, RefusedWithTheReasonAndTheOldValueKept) {
    for (const Refused& r : refused_values()) {
        SCOPED_TRACE(std::string(r.type) + "." + r.field + " = " + r.json);
        const TypeInfo& type = type_named(r.type);
        std::unique_ptr<Component> scratch = type.create();
        // Field access goes through this untyped pointer, so scratch has to outlive every get and
        // set below.
        void* self = type.self(scratch.get());
        const FieldInfo* field = type.find_field(r.field);
        ASSERT_NE(field, nullptr);
        // Taken before the set, so the test needs no knowledge of each field's default.
        Value before = field->get(self);
        LogCapture log;
        std::string error = field->set(self, r.value);
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
        EXPECT_EQ(field->get(self), before);
        EXPECT_TRUE(log.lines().empty()) << "the loader reports the refusal; nothing else is logged";
    }
}

// Guards against a set that refuses everything on a component without an object, which would still
// pass the test above. The direction is 0 because the default is 1, and 2.5 has an exact binary
// form, so it compares equal after being stored as a float.
TEST_F(PhysicsScratchFields, GoodValuesStillTakeOnAScratchComponent) {
    const struct {
        const char* type;
        const char* field;
        Value value;
    } cases[] = {
        {"RigidBody", "mass", Value::number(2.5)},
        {"CapsuleCollider", "direction", Value::integer(0)},
        {"BoxCollider", "sharedMaterial", Value::string("scenes/samples/physics_ice.material.json")},
        {"MeshCollider", "mesh", Value::string("plane")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo& type = type_named(c.type);
        std::unique_ptr<Component> scratch = type.create();
        void* self = type.self(scratch.get());
        const FieldInfo* field = type.find_field(c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->set(self, c.value), "");
        EXPECT_EQ(field->get(self), c.value);
    }
}

// Calls from code meet the same rule and log one line, even with no object.
TEST_F(PhysicsScratchFields, CodeSettersRefuseWithOneLineWithoutAnObject) {
    RigidBody body;
    CapsuleCollider capsule;
    MeshCollider mesh;
    BoxCollider box;
    LogCapture log;
    body.set_mass(-1);
    capsule.set_direction(5);
    mesh.set_mesh({"scenes/build.json"});
    box.set_shared_material({"scenes/build.json"});
    // An ASSERT, since the lines below index the log. They also rely on one line for each call, in
    // the order of the calls.
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[0].text, "RigidBody::set_mass: RigidBody (no object): mass must be positive, got -1; kept 1");
    EXPECT_EQ(log.lines()[1].text,
              "CapsuleCollider::set_direction: CapsuleCollider (no object): direction 5 is not 0, 1 or 2; kept 1");
    EXPECT_TRUE(log.lines()[2].text.starts_with("MeshCollider::set_mesh: MeshCollider (no object): mesh "));
    // The prefix names the class that has the setter, Collider, and then the component's own type,
    // BoxCollider.
    EXPECT_TRUE(log.lines()[3].text.starts_with("Collider::set_shared_material: BoxCollider (no object): "));
    EXPECT_EQ(body.mass(), 1.0f);
    EXPECT_EQ(capsule.direction(), 1);
    EXPECT_TRUE(mesh.mesh().empty());
    EXPECT_TRUE(box.shared_material().empty());
}

TEST_F(PhysicsScratchFields, InASceneFileTheyAreOneLocatedError) {
    for (const Refused& r : refused_values()) {
        SCOPED_TRACE(std::string(r.type) + "." + r.field + " = " + r.json);
        // The first row gives a component reading { "type": "RigidBody", "mass": 0 }. The tail
        // then closes the component, its list, the object, the object list and the root.
        const std::string text = std::string(R"({ "objects": [ { "id": "crate", "name": "Crate", "components": [)") +
                                 R"({ "type": ")" + r.type + R"(", ")" + r.field + R"(": )" + r.json + " } ] } ] }";
        std::string error;
        LogCapture log;
        EXPECT_EQ(parse_scene(text, "bad.scene.json", error), nullptr);
        EXPECT_TRUE(error.starts_with("bad.scene.json: ")) << error;
        EXPECT_NE(error.find("\"crate\""), std::string::npos) << error;
        // For the first row this looks for (RigidBody): field "mass": so the error has to name the
        // component and the field as well as the object.
        EXPECT_NE(error.find(std::string("(") + r.type + "): field \"" + r.field + "\": "), std::string::npos) << error;
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
        EXPECT_TRUE(log.lines().empty());
    }
}

}  // namespace
}  // namespace afus::test
