// Materials: the named-property switch to alpha blending, texture slots by
// name, per-renderer instances, and material files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace afus {
namespace {

// Values set by property name have to arrive in the typed fields: 5 becomes SrcAlpha, 10 becomes
// OneMinusSrcAlpha, and _ZWrite 0 turns depth_write off. A pixel then mixes as source * alpha +
// background * (1 - alpha), so at alpha 0.25 a quarter of it is the material's colour.
TEST(MaterialBlending, FadeSwitchByPropertyNamesBlendsAndBackSwitchRestores) {
    Material m;
    EXPECT_FALSE(m.is_transparent());
    m.set_float("_Mode", 2);
    m.set_int("_SrcBlend", 5);
    m.set_int("_DstBlend", 10);
    m.set_int("_ZWrite", 0);
    m.disable_keyword("_ALPHATEST_ON");
    m.enable_keyword("_ALPHABLEND_ON");
    m.disable_keyword("_ALPHAPREMULTIPLY_ON");
    m.render_queue = 3000;
    EXPECT_TRUE(m.blends());
    EXPECT_EQ(m.src_blend, BlendFactor::SrcAlpha);
    EXPECT_EQ(m.dst_blend, BlendFactor::OneMinusSrcAlpha);
    EXPECT_FALSE(m.depth_write);
    EXPECT_TRUE(m.is_keyword_enabled("_ALPHABLEND_ON"));
    EXPECT_FLOAT_EQ(m.get_float("_Mode"), 2);
    EXPECT_EQ(m.get_int("_SrcBlend"), 5);

    // One call undoes the whole switch: it also turns depth writing back on and clears the blend
    // keyword.
    m.set_transparent(false);
    EXPECT_FALSE(m.is_transparent());
    EXPECT_TRUE(m.depth_write);
    EXPECT_FALSE(m.is_keyword_enabled("_ALPHABLEND_ON"));
}

TEST(MaterialBlending, KeywordAloneSwitchesAnOpaqueMaterial) {
    Material m;
    m.enable_keyword("_ALPHABLEND_ON");
    EXPECT_TRUE(m.blends());
    Material p;
    // Premultiplied colour already contains its alpha, so the source factor is One; SrcAlpha would
    // apply alpha twice. White at alpha 0.5 is held as 0.5 and gives 0.5 + 0.5 * background.
    p.enable_keyword("_ALPHAPREMULTIPLY_ON");
    EXPECT_EQ(p.src_blend, BlendFactor::One);
    EXPECT_EQ(p.dst_blend, BlendFactor::OneMinusSrcAlpha);
}

TEST(MaterialProperties, TexturesColoursAndUnknownNames) {
    Material m;
    EXPECT_FALSE(m.has_texture("_DetailAlbedoMap"));
    m.set_texture("_DetailAlbedoMap", "noise");
    m.set_texture_offset("_DetailAlbedoMap", {0.25f, 0.5f});
    // A different value from the detail slot's, so a setter that mixed up the two slots would be
    // noticed.
    m.set_texture_offset("_MainTex", {1, 2});
    EXPECT_TRUE(m.has_texture("_DetailAlbedoMap"));
    EXPECT_EQ(m.detail_texture.offset, (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(m.get_texture_offset("_MainTex"), (Vec2{1, 2}));
    m.set_color("_Color", {1, 0, 0, 0.5f});
    m.set_color("_EmissionColor", {0, 1, 0, 1});
    EXPECT_EQ(m.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(m.emission, (Color{0, 1, 0, 1}));
    // A property our shader lacks is kept for reading back and changes nothing drawn.
    m.set_float("_Glossiness", 0.3f);
    EXPECT_FLOAT_EQ(m.get_float("_Glossiness"), 0.3f);
    EXPECT_TRUE(m.has_property("_Glossiness"));
    EXPECT_FALSE(m.has_property("_Nothing"));
    // The colour set above has alpha 0.5, yet the material stays opaque: alpha alone does not turn
    // blending on.
    EXPECT_FALSE(m.is_transparent());
}

// material() hands out an instance that belongs to this renderer and may be changed freely, while
// shared_material() returns the very object that was set. After set_material with a foreign
// material, the next material() call makes a copy of it.
TEST(RendererMaterials, OwnCopyOnFirstUseSharedWhenSetAndOwnAgainWhenGivenBack) {
    World world;
    Object& o = world.create_object("Enemy");
    MeshRenderer& r = o.add_component<MeshRenderer>();
    r.set_color({0, 0, 1, 1});
    std::shared_ptr<Material> own = r.material();
    EXPECT_EQ(own->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(r.material(), own);  // the same instance, not a new copy each time

    auto red = std::make_shared<Material>();
    red->color = Color::red();
    r.set_material(red);
    EXPECT_EQ(r.shared_material(), red);
    std::shared_ptr<Material> copy = r.material();  // changing it must not touch the shared one
    EXPECT_NE(copy, red);
    copy->color.a = 0;
    EXPECT_FLOAT_EQ(red->color.a, 1);

    // Unlike red, this instance came from the renderer itself, so it is taken back as its own:
    // material() returns the same pointer and makes no further copy.
    r.set_material(own);  // the restore after a hit flash
    EXPECT_EQ(r.material(), own);
}

// The reverse order of the test above: the instance is created first, so the new colour has to
// reach a material that already exists.
TEST(RendererMaterials, ColourSetAfterTheMaterialExistsTintsIt) {
    World world;
    MeshRenderer& r = world.create_object("Box").add_component<MeshRenderer>();
    (void)r.material();
    r.set_color({0.5f, 1, 1, 1});
    EXPECT_EQ(r.material_in_use().color, (Color{0.5f, 1, 1, 1}));
}

class MaterialFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("afus_material_test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "materials");
        // The content root outlives the test, so TearDown has to set it back; otherwise later
        // tests would look for content in a deleted folder.
        set_content_root(dir_.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        set_content_root(AFUS_CONTENT_DIR);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "materials" / name) << text; }
    std::filesystem::path dir_;
};

TEST_F(MaterialFileTest, FileSettingsAndTheRendererTint) {
    write("water.material.json", R"({ // comments are allowed
        "color": [0.5, 0.5, 1, 0.8], "mainTexture": "water", "mainTextureScroll": [0.1, 0],
        "detailTexture": "noise", "detailTextureScale": [4, 4], "transparent": true })");
    World world;
    MeshRenderer& r = world.create_object("Water").add_component<MeshRenderer>();
    r.set_material_name("asset:materials/water.material.json");
    r.set_color({1, 0, 1, 1});
    const Material& m = r.material_in_use();
    // The file's colour is multiplied by the renderer's tint, channel by channel: 0.5 * 1, 0.5 *
    // 0, 1 * 1 and 0.8 * 1 give (0.5, 0, 1, 0.8).
    EXPECT_EQ(m.color, (Color{0.5f, 0, 1, 0.8f}));
    EXPECT_EQ(m.main_texture.texture, "water");
    EXPECT_EQ(m.main_texture.scroll, (Vec2{0.1f, 0}));
    EXPECT_EQ(m.detail_texture.scale, (Vec2{4, 4}));
    EXPECT_TRUE(m.is_transparent());
}

TEST_F(MaterialFileTest, BadFilesNameTheFileAndTheField) {
    write("typo.material.json", R"({ "colour": [1, 0, 0] })");
    write("wrong.material.json", R"({ "color": "red" })");
    write("broken.material.json", R"({ "color": [1, 0, )");
    struct Case { const char* file; const char* expect; };
    const Case cases[] = {{"materials/typo.material.json", "unknown field \"colour\""},
                          {"materials/wrong.material.json", "field \"color\""},
                          {"materials/broken.material.json", "parse error"},
                          {"materials/none.material.json", "no such material file"}};
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left from an earlier file cannot satisfy the
        // checks.
        std::string error;
        EXPECT_EQ(load_material_asset(c.file, error), nullptr) << c.file;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    // A renderer with a bad file logs once and draws with the default material.
    LogCapture log;
    World world;
    MeshRenderer& r = world.create_object("Box").add_component<MeshRenderer>();
    r.set_material_name("materials/typo.material.json");
    EXPECT_EQ(r.material_in_use().color, Color::white());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains_fragment("\"Box\""));
}

}  // namespace
}  // namespace afus
