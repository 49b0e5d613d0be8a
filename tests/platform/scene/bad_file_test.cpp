/*
 * Feeds faulty scenes to the loader and checks that each is refused with a message that tells
 * where the fault lies. Most inputs are strings given straight to parse_scene, which returns null
 * and fills in an error; the rest are real files loaded through SceneManager, whose load calls
 * return the message, empty on success. Component types must be registered and the content root
 * set before parsing, because type names and asset paths are looked up there. The nesting limits
 * are tried from both sides: one level too many is refused, and the deepest allowed scene loads
 * and unloads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_manager.h"
#include "scene_test_components.h"

namespace afus {
namespace {

// One row: a label for failure output, the scene text, and a piece the message must contain.
// Matching a piece lets a row pin the part that matters and leave the rest of the wording free.
struct BadFile {
    const char* what;
    const char* text;
    const char* fragment;
};

// A Probe on object "a" whose onHit has one binding to itself with these keys.
#define BINDING(keys) \
    R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "onHit": [ { "target": "#a/Probe", )" keys R"( } ] } ] } ] })"

// Bindings are counted from 0: in the SetActive row a good Poke comes first, so the message names
// binding 1. Paths join the names from the root down, so a second "a" under "x" is reported at
// "x/a". BINDING relies on the compiler joining neighbouring string literals, so its argument must
// be a literal too. The row with the oversized number asks only for the file name, leaving the
// wording open.
const BadFile kBadFiles[] = {
    {"invalid JSON", "{ \"objects\": [ { \"id\": \"a\", } ] }", "bad.scene.json: invalid JSON at line 1, column"},
    {"invalid JSON on a later line", "{ \"objects\": [\n  { \"id\": \"a\" \n  \"name\": 3 } ] }",
     "invalid JSON at line 3"},
    {"no objects list", "{ \"things\": [] }", "expected { \"objects\": [ ... ] }"},
    {"unknown component type", R"({ "objects": [ { "id": "a", "components": [ { "type": "Nope" } ] } ] })",
     "object \"a\" at \"a\": unknown component type \"Nope\""},
    {"unknown field", R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "cuont": 1 } ] } ] })",
     "object \"a\" at \"a\" (Probe): unknown field \"cuont\""},
    {"wrong value type", R"({ "objects": [ { "id": "door_07", "components": [ { "type": "Probe", "speed": "fast" } ] } ] })",
     "object \"door_07\" at \"door_07\" (Probe): field \"speed\": expected a number, got a string \"fast\""},
    {"fraction in an int", R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "count": 1.5 } ] } ] })",
     "field \"count\""},
    {"out-of-range enumeration", R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "mode": 7 } ] } ] })",
     "field \"mode\": value 7 out of range 0..2"},
    {"unknown enumeration name", R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "mode": "Swim" } ] } ] })",
     "field \"mode\": unknown value \"Swim\""},
    {"dangling reference", R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "target": "#ghost" } ] } ] })",
     "field \"target\": reference \"#ghost\": no object with id \"ghost\""},
    {"ambiguous reference",
     R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "other": "#b" } ] },
                       { "id": "b", "components": [ { "type": "Probe" }, { "type": "Probe" } ] } ] })",
     "reference \"#b\" is ambiguous"},
    {"component the object lacks",
     R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "other": "#b/Probe" } ] }, { "id": "b" } ] })",
     "object \"b\" has no Probe"},
    {"duplicate id", R"({ "objects": [ { "id": "a" }, { "id": "x", "children": [ { "id": "a" } ] } ] })",
     "object \"a\" at \"x/a\": duplicate id \"a\""},
    {"missing asset",
     R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "controller": "asset:animators/none.json" } ] } ] })",
     "missing asset \"animators/none.json\""},
    {"asset outside content",
     R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "controller": "asset:../scene_load_test.cpp" } ] } ] })",
     "missing asset"},
    {"bad layer", R"({ "objects": [ { "id": "a", "layer": 40 } ] })", "field \"layer\": expected a layer 0..31"},
    {"bad vector", R"({ "objects": [ { "id": "a", "position": [1, 2] } ] })", "field \"position\": expected [x, y, z]"},
    {"bad binding", R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe",
        "onHit": [ { "target": "#a/Probe", "method": "Nope" } ] } ] } ] })",
     "binding 0: Probe has no method \"Nope\""},
    {"binding argument of the wrong kind for SetActive", R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe",
        "onHit": [ { "target": "#a/Probe", "method": "Poke" },
                   { "target": "#a/Object", "method": "SetActive", "arg": "definitely" } ] } ] } ] })",
     "object \"a\" at \"a\" (Probe): field \"onHit\": binding 1: method \"SetActive\" takes a bool, got \"definitely\""},
    {"binding argument: a number for a bool", BINDING(R"("method": "SetFlag", "arg": 1)"),
     "binding 0: method \"SetFlag\" takes a bool, got 1"},
    {"binding argument: a fraction for an integer", BINDING(R"("method": "SetCount", "arg": 1.5)"),
     "binding 0: method \"SetCount\" takes an integer, got 1.5"},
    {"binding argument: text for a number", BINDING(R"("method": "SetSpeed", "arg": "fast")"),
     "binding 0: method \"SetSpeed\" takes a number, got \"fast\""},
    {"binding argument: a number for a string", BINDING(R"("method": "SetLabel", "arg": 3)"),
     "binding 0: method \"SetLabel\" takes a string, got 3"},
    {"binding argument: a component for an object", BINDING(R"("method": "Aim", "arg": "#a/Probe")"),
     "binding 0: method \"Aim\" takes an object, got a component reference \"#a/Probe\""},
    {"binding argument: a dangling object", BINDING(R"("method": "Aim", "arg": "#nosuch")"),
     "binding 0: \"arg\": reference \"#nosuch\": no object with id \"nosuch\""},
    {"binding argument: text for an object", BINDING(R"("method": "Aim", "arg": "door")"),
     "binding 0: method \"Aim\" takes an object, got \"door\""},
    {"binding argument for a method that takes none", BINDING(R"("method": "Poke", "arg": true)"),
     "binding 0: method \"Poke\" takes no argument, got true"},
    {"number beyond the double range", "{ \"objects\": [ 7777777e7777777777777777777777 ] }", "bad.scene.json: "},
    {"unknown object field", R"({ "objects": [ { "id": "a", "colour": 1 } ] })", "unknown field \"colour\""},
};

TEST(BadSceneFiles, AreRefusedWholeWithOneMessageNamingFileObjectAndField) {
    // Without this every Probe row would fail with an unknown component type before its own fault
    // was reached.
    register_component<test::Probe>();
    set_content_root(AFUS_TEST_DATA_DIR "/platform/scene/content");
    for (const BadFile& b : kBadFiles) {
        std::string error;
        auto scene = parse_scene(b.text, "bad.scene.json", error);
        // A null result means that no partly read scene gets out, however late in the text the
        // fault comes.
        EXPECT_EQ(scene, nullptr) << b.what;
        EXPECT_NE(error.find(b.fragment), std::string::npos) << b.what << ": " << error;
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the file name.
        EXPECT_EQ(error.rfind("bad.scene.json: ", 0), 0u) << b.what << ": " << error;
    }
}

// Objects nested `depth` levels deep, the innermost with id "deepest".
std::string nested_objects(int depth) {
    std::string text = R"({ "objects": [ )";
    // Wraps depth - 1 objects around the innermost one, so a depth of 1 is a single object. Each
    // wrapper opens two brackets, its own and that of its children list, and the second loop
    // closes both.
    for (int i = 1; i < depth; ++i) text += R"({ "children": [ )";
    text += R"({ "id": "deepest" })";
    for (int i = 1; i < depth; ++i) text += " ] }";
    return text + " ] }";
}

// Two limits guard the parser, and each needs its own input. At 257 objects the text opens 2 + 256
// * 2 + 1 = 515 brackets, below the 640 allowed, so the object limit is the one that answers. At
// 30,000 objects the bracket limit is passed long before the objects are counted.
TEST(BadSceneFiles, DeepNestingIsRefusedWithALocatedMessageNotAStackOverflow) {
    register_component<test::Probe>();
    // Openers only. The cases put them in an argument with matching closers, in a list that never
    // closes, and later in a string and a comment.
    std::string brackets(30000, '[');
    struct Deep {
        const char* what;
        std::string text;
        const char* fragment;
    } cases[] = {
        {"one object level too deep", nested_objects(257), "children nested deeper than 256 levels"},
        {"objects 30,000 deep", nested_objects(30000), "invalid JSON: brackets nested deeper than 640 levels at line 1, column "},
        {"a binding argument 30,000 lists deep",
         R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "onHit": [ { "target": "#a/Probe", "method": "Aim", "arg": )" +
             brackets + "1" + std::string(30000, ']') + " } ] } ] } ] }",
         "brackets nested deeper than 640 levels"},
        {"unclosed brackets", "{ \"objects\": " + brackets, "brackets nested deeper than 640 levels"},
    };
    for (const Deep& d : cases) {
        std::string error;
        EXPECT_EQ(parse_scene(d.text, "deep.scene.json", error), nullptr) << d.what;
        // Printing stops after 300 characters, so a message that quoted one of these huge inputs
        // would not flood the test output.
        EXPECT_NE(error.find(d.fragment), std::string::npos) << d.what << ": " << error.substr(0, 300);
        EXPECT_EQ(error.rfind("deep.scene.json: ", 0), 0u) << d.what;
    }
    // Brackets inside strings and comments are not nesting.
    std::string quoted = R"({ "objects": [ { "id": "a", "name": ")" + brackets + R"(" } ] } // )" + brackets;
    std::string error;
    // The one input here that must parse. It also shows that scene text may end in a // comment.
    EXPECT_NE(parse_scene(quoted, "deep.scene.json", error), nullptr) << error.substr(0, 300);
}

// Takes the limit itself, 256, through the whole path: a file on disk, the scene manager, live
// objects and their removal. Any step that recursed too deeply for an allowed scene would show
// here.
TEST(BadSceneFiles, TheDeepestAllowedSceneBuildsAndUnloads) {
    // The process id keeps test runs at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("afus-deep-" + std::to_string(::getpid()) + ".scene.json");
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before the load reads it.
    std::ofstream(path) << nested_objects(256);
    {
        // The inner block ends the world's life before the file is removed.
        World world;
        auto& scenes = world.system<SceneManager>();
        // A path to a file is accepted here as well as a name from the build list, and an empty
        // string means success.
        ASSERT_EQ(scenes.load_now(path.string()), "");
        Object* deepest = world.find_by_scene_id("deepest");
        ASSERT_NE(deepest, nullptr);
        const std::string where = deepest->path();
        // 256 names joined by slashes have 255 slashes between them.
        EXPECT_EQ(std::count(where.begin(), where.end(), '/'), 255);
        // All the objects hang below the single root, so destroying it must take the other 255
        // along. The count is read after a frame has run and says nothing about the moment right
        // after destroy.
        world.destroy(*world.roots()[0]);
        world.step_frame(0.016f);
        EXPECT_EQ(world.object_count(), 0u);
    }
    std::filesystem::remove(path);
}

// Gives each test an empty content folder of its own, so that it can write the build list and
// scene files it needs.
class BuildListFailures : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("afus-scenes-" + std::to_string(::getpid()));
        // Creates the content folder and its scenes folder in one call. write() opens files but
        // makes no folders, so other subfolders would have to be added here.
        std::filesystem::create_directories(dir / "scenes");
        set_content_root(dir.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        // The content root outlives the fixture, so it is pointed back at the shared test data
        // once the temporary folder is gone.
        set_content_root(AFUS_TEST_DATA_DIR "/platform/scene/content");
    }
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::filesystem::path dir;
};

TEST_F(BuildListFailures, MissingSceneFileAndUnknownName) {
    write("scenes/build.json", R"({ "scenes": [ "Here", "Gone" ] })");
    write("scenes/Here.scene.json", R"({ "objects": [] })");
    World world;
    auto& scenes = world.system<SceneManager>();
    // "Here" itself is fine. The load still fails, because the whole build list is checked and its
    // second entry, index 1, has no file.
    std::string err = scenes.load_now("Here");
    EXPECT_NE(err.find("scenes/build.json: scene 1 \"Gone\": missing file \"scenes/Gone.scene.json\""),
              std::string::npos)
        << err;
}

TEST_F(BuildListFailures, SceneNotInTheBuildList) {
    write("scenes/build.json", R"({ "scenes": [ "Here" ] })");
    write("scenes/Here.scene.json", R"({ "objects": [ { "id": "x" } ] })");
    World world;
    auto& scenes = world.system<SceneManager>();
    ASSERT_EQ(scenes.load_now("Here"), "");
    // The name is refused before the running scene is taken down, which the object lookup below
    // confirms.
    EXPECT_NE(scenes.load_now("Elsewhere").find("\"Elsewhere\" is not in the build list"), std::string::npos);
    EXPECT_NE(world.find_by_scene_id("x"), nullptr);  // nothing of the current scene was touched
    // The list has one entry, so 0 is the only valid index.
    EXPECT_NE(scenes.load_now_by_index(3).find("outside the build list"), std::string::npos);
}

}  // namespace
}  // namespace afus
