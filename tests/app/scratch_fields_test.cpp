#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/registry.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/json_value.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scratch.h"

namespace afus {
namespace {

// Values a scene file may put in any field. Most are refused; none may crash.
const char* const kAwkwardValues[] = {
    "0", "-1", "5", "1e30", "-1e30", "9223372036854775807", "-9223372036854775808", "18446744073709551615",
    "\"\"", "\"text\"", "true", "[]", "{}", "[1, 2, 3]", "\"asset:scenes/build.json\"", "\"scenes/build.json\"",
    "\"asset:scenes\"", "\"#nosuch\"", "\"#scratch\"", "\"#scratch/Object\"", "null",
};

// Rows that still crash in a module this test does not own go here, each with
// the owner who fixes it: "Type.field=value".
const char* const kKnownCrashes[] = {""};

bool known_crash(const std::string& type, const std::string& field, const std::string& value) {
    std::string row = type + "." + field + "=" + value;
    for (const char* k : kKnownCrashes)
        if (row == k) return true;
    return false;
}

class ScratchFields : public ::testing::Test {
protected:
    void SetUp() override {
        register_all_components();
        set_content_root(AFUS_CONTENT_DIR);
    }
};

// Every field of every registered component set straight on a scratch
// instance, as the loader's check does after resolving references.
TEST_F(ScratchFields, EveryFieldOfEveryComponentTakesAwkwardValuesWithoutCrashing) {
    LogCapture quiet;
    ScratchInstances scratches;
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        if (!type->create) continue;
        for (const FieldInfo& field : type->fields.fields) {
            Component* c = scratches.make(*type);
            ASSERT_NE(c, nullptr) << type->name;
            for (const char* text : kAwkwardValues) {
                if (known_crash(type->name, field.name, text)) continue;
                SCOPED_TRACE(type->name + "." + field.name + " = " + text);
                (void)ScratchInstances::try_value(*c, field, json_to_value(Json::parse(text)));
            }
        }
    }
}

// The same values written in a scene file: converted, resolved (assets
// checked) and tried by the loader, which must refuse or accept, never crash.
TEST_F(ScratchFields, EveryFieldOfEveryComponentInAFileIsRefusedOrAccepted) {
    LogCapture quiet;
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        if (!type->create) continue;
        for (const FieldInfo& field : type->fields.fields) {
            for (const char* text : kAwkwardValues) {
                if (known_crash(type->name, field.name, text)) continue;
                std::string scene = R"({ "objects": [ { "id": "scratch", "components": [ { "type": ")" + type->name +
                                    R"(", ")" + field.name + "\": " + text + " } ] } ] }";
                std::string error;
                auto data = parse_scene(scene, "awkward.scene.json", error);
                EXPECT_TRUE(data || error.rfind("awkward.scene.json: ", 0) == 0)
                    << type->name << "." << field.name << " = " << text << ": " << error;
            }
        }
    }
}

}  // namespace
}  // namespace afus
