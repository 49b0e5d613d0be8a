/*
 * Checks how prefab placements are expanded while a scene is parsed. Each test writes placements
 * as text, parses them next to a fixed "hero" object, and looks in the resulting object specs for
 * the new ids and for the references rewritten to match. No world is built: everything is read
 * from the parsed data. The prefabs come from the test content folder, so the content root must be
 * set first.
 */
#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "platform/scene/scene_data.h"
#include "scene_test_components.h"

namespace afus {
namespace {

using test::Probe;

class Prefabs : public ::testing::Test {
protected:
    void SetUp() override {
        register_component<Probe>();
        set_content_root(AFUS_TEST_DATA_DIR "/platform/scene/content");
    }
    // Searches depth first, each object before its children, and returns null when the id is
    // absent. The pointer leads into the parsed scene and is valid only as long as that scene is
    // kept.
    static const ObjectSpec* find(const std::vector<ObjectSpec>& objects, const std::string& id) {
        for (const ObjectSpec& o : objects) {
            if (o.id == id) return &o;
            if (const ObjectSpec* c = find(o.children, id)) return c;
        }
        return nullptr;
    }
    // Reads the first component only, and at(0) throws for an object that has none. A field the
    // file did not set gives an empty string.
    static std::string field_text(const ObjectSpec& o, const std::string& field) {
        for (const FieldSpec& f : o.components.at(0).fields)
            if (f.field->name == field) return f.value.as_string();
        return "";
    }
    // Puts "hero" with a Probe in front, so that references from a prefab to "#hero/Probe" have
    // something to find. The text may hold several objects separated by commas.
    std::shared_ptr<const SceneData> parse(const std::string& objects, std::string& error) {
        return parse_scene("{ \"objects\": [ { \"id\": \"hero\", \"components\": [ { \"type\": \"Probe\" } ] }, " +
                               objects + " ] }",
                           "test.scene.json", error);
    }
};

TEST_F(Prefabs, TwoPlacementsGetTheirOwnIdsAndInnerReferencesFollow) {
    std::string error;
    auto scene = parse(R"({ "prefab": "asset:prefabs/panel.prefab.json", "id": "left", "position": [9, 0, 0] },
                          { "prefab": "asset:prefabs/panel.prefab.json", "id": "right", "name": "Right" })",
                       error);
    ASSERT_TRUE(scene) << error;
    const ObjectSpec* left = find(scene->objects, "left");
    const ObjectSpec* right = find(scene->objects, "right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->name, "Panel");  // the prefab's own name stays
    EXPECT_EQ(right->name, "Right");
    EXPECT_FLOAT_EQ(left->position.x, 9);  // the placement moves the copy
    EXPECT_FLOAT_EQ(right->position.y, 2);  // else the prefab's pose stays
    // Inside the copy the prefab's root id becomes "left" and its button "left.button", so
    // references between them must change too or both copies would point at the same object.
    EXPECT_EQ(field_text(*left, "target"), "#left.button");
    EXPECT_EQ(field_text(*left, "other"), "#hero/Probe");  // the scene's object
    const ObjectSpec* button = find(scene->objects, "right.button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->name, "button");
    EXPECT_EQ(field_text(*button, "target"), "#right");
    // Plain text that begins with '#' but matches no id of the prefab must come through unchanged.
    EXPECT_EQ(field_text(*button, "label"), "#not-an-id");
}

TEST_F(Prefabs, PrefabsPlacedInsidePrefabsNestTheirIds) {
    std::string error;
    auto scene = parse(R"({ "prefab": "asset:prefabs/outer.prefab.json", "id": "menu" })", error);
    ASSERT_TRUE(scene) << error;
    const ObjectSpec* button = find(scene->objects, "menu.inner.button");
    ASSERT_TRUE(button);
    // Each placement adds its id in front: "button" becomes "inner.button" in the outer prefab and
    // "menu.inner.button" in the scene. The reference follows through both steps.
    EXPECT_EQ(field_text(*button, "target"), "#menu.inner");
}

// A piece kept once in the scene where it is first met, taken by others.
TEST_F(Prefabs, AnObjectOfASceneIsPlacedWithItsIdsMovedToThePlacement) {
    std::string error;
    auto scene = parse(R"({ "prefab": "asset:scenes/Kit.scene.json#pause", "id": "menu", "position": [5, 0, 0] },
                          { "prefab": "asset:scenes/Kit.scene.json#pause" })",
                       error);
    ASSERT_TRUE(scene) << error;
    // The same piece is placed twice in this scene. The copies can live together because one is
    // moved to "menu" and "menu.button" while the other stays "pause" and "pause.button".
    const ObjectSpec* menu = find(scene->objects, "menu");
    const ObjectSpec* button = find(scene->objects, "menu.button");
    ASSERT_TRUE(menu && button);
    EXPECT_FLOAT_EQ(menu->position.x, 5);  // the placement's pose replaces the scene's
    EXPECT_EQ(field_text(*menu, "target"), "#menu.button");
    EXPECT_EQ(field_text(*menu, "other"), "#hero/Probe");  // the placing scene's object
    EXPECT_EQ(field_text(*button, "target"), "#menu");
    EXPECT_EQ(field_text(*button, "label"), "#pause.missing");  // no such id in the piece: left alone
    // Without an id the copy keeps the ids the scene gave it.
    const ObjectSpec* kept = find(scene->objects, "pause.button");
    ASSERT_TRUE(kept);
    EXPECT_EQ(field_text(*kept, "target"), "#pause");
    EXPECT_FLOAT_EQ(find(scene->objects, "pause")->position.y, 2);
}

TEST_F(Prefabs, BadPlacementsAreRefusedByName) {
    struct Case {
        const char* placement;
        const char* message;
    } cases[] = {
        {R"({ "prefab": "asset:prefabs/none.prefab.json", "id": "x" })",
         "prefab placement \"x\": field \"prefab\": no file \"asset:prefabs/none.prefab.json\""},
        {R"({ "prefab": "prefabs/panel.prefab.json" })", "field \"prefab\": expected \"asset:PATH\""},
        {R"({ "prefab": "asset:prefabs/panel.prefab.json", "id": "x", "tag": "Player" })",
         "field \"tag\": a placement takes only"},
        {R"({ "prefab": "asset:prefabs/loop.prefab.json", "id": "x" })", "places itself"},
        {R"({ "prefab": "asset:scenes/One.scene.json", "id": "x" })", "expected { \"object\": { ... } } at the top"},
        {R"({ "prefab": "asset:prefabs/panel.prefab.json" }, { "prefab": "asset:prefabs/panel.prefab.json" })",
         "duplicate id \"panel\""},
        {R"({ "prefab": "asset:prefabs/bad_component.prefab.json", "id": "x" })", "field \"count\""},
        {R"({ "prefab": "asset:scenes/Kit.scene.json#lamp", "id": "x" })",
         "\"asset:scenes/Kit.scene.json#lamp\": the scene holds no object with id \"lamp\""},
        {R"({ "prefab": "asset:scenes/Kit.scene.json#", "id": "x" })", "names no object after '#'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.placement, error)) << c.placement;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The message starts with the placing scene's name even when the fault sits inside the
        // prefab's own file, as with the bad "count" field.
        EXPECT_EQ(error.rfind("test.scene.json: ", 0), 0u) << error;
    }
}

}  // namespace
}  // namespace afus
