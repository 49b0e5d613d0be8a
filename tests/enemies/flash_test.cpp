// The hit flash and the fade-out of the three like components.
#include "enemies/change_color.h"
#include "enemies/hurt_reactions.h"
#include "enemy_stage.h"
#include "hazards/death/health.h"
#include "platform/render/mesh_renderer.h"

namespace afus::test {
namespace {

// Runs the same flash and fade checks over ChangeColor, ChangeColorSlatan and colorSpid on one
// walker. The fixture gives that walker two green parts and both kinds of life counter, and make()
// adds a component wired to the matching ones. Flashes are started by a direct call, deaths by
// lowering the counter and stepping frames. Results are read from the material each renderer has
// in use.
constexpr const char* kRed = "animators/enemies/flash_red.material.json";

class Flash : public EnemyStage {
public:
    // Declared before the members below, whose initialisers add components or children to it.
    Object& body = enemy("Walker", 0);
    bliseeee& life = body.add_component<bliseeee>();
    EnirjeSpedd& spider_life = body.add_component<EnirjeSpedd>();
    MeshRenderer& skin = part("Skin");
    MeshRenderer& arm = part("Arm");
    // Tells whether the enemy still exists after its removal, when the plain reference may no
    // longer be used.
    ObjectRef alive = &body;

    Flash() { animator_of(body).set_speed(0); }
    MeshRenderer& part(const char* name) {
        auto& r = world.create_object(name, &body).add_component<MeshRenderer>();
        r.set_mesh_name("box");
        r.set_color({0.2f, 0.6f, 0.2f, 1});
        return r;
    }
    static bool is_red(Renderer& r) { return r.material_in_use().color.r > 0.9f && r.material_in_use().color.g < 0.2f; }
    static float alpha(Renderer& r) { return r.material_in_use().color.a; }

    // The three components on the same stage, each set up the same way.
    template <class C>
    C& make(bool with_red = true) {
        // ChangeColor takes one renderer and the others a list, and colorSpid reads the spider's
        // counter. The choice is made at compile time because the fields differ by type.
        auto& c = body.add_component<C>();
        if constexpr (std::is_same_v<C, ChangeColor>) c.targetRenderer = &skin;
        else c.targetRenderers = {&skin, &arm};
        if (with_red) c.redMaterial = {kRed};
        if constexpr (std::is_same_v<C, colorSpid>) c.yy = &spider_life;
        else c.yy = &life;
        run();
        return c;
    }
    template <class C>
    void kill(C&) {
        // The spider is dead at 0, the others only below it, hence -1.
        if constexpr (std::is_same_v<C, colorSpid>) spider_life.VidaSpder = 0;
        else life.mo = -1;
    }
};

// Hits fall at 0 s and 1 s, and a flash lasts 2 s. At 2.5 s the skin is still red only if the
// second hit restarted the time; at 3.1 s it has passed the new end at 3 s.
template <class C>
void flash_lasts_from_the_latest_hit(Flash& f, C& c, Renderer& skin) {
    c.ChangeToRedTemporarily();
    EXPECT_TRUE(Flash::is_red(skin));
    f.run_for(1.0f);
    c.ChangeToRedTemporarily();  // a second hit 1 s later
    f.run_for(1.5f);
    EXPECT_TRUE(Flash::is_red(skin)) << "2.5 s after the first hit, 1.5 s after the second";
    f.run_for(0.6f);
    EXPECT_FALSE(Flash::is_red(skin));
    EXPECT_FLOAT_EQ(skin.material_in_use().color.g, 0.6f) << "its own material is back";
}

TEST_F(Flash, ChangeColorFlashIsRestartedByANewHit) {
    auto& c = make<ChangeColor>();
    flash_lasts_from_the_latest_hit(*this, c, skin);
}

TEST_F(Flash, ChangeColorSlatanFlashIsRestartedByANewHit) {
    auto& c = make<ChangeColorSlatan>();
    // Checks the second renderer of the list, so flashing just the first would fail.
    flash_lasts_from_the_latest_hit(*this, c, arm);
}

TEST_F(Flash, ColorSpidFlashIsRestartedByANewHit) {
    auto& c = make<colorSpid>();
    flash_lasts_from_the_latest_hit(*this, c, skin);
}

TEST_F(Flash, WithoutTheRedMaterialNoFlash) {
    auto& c = make<ChangeColorSlatan>(false);
    c.ChangeToRedTemporarily();
    EXPECT_FALSE(is_red(skin));
    // This one has the red material but loses its renderer, the other way to have nothing to
    // flash.
    auto& one = make<ChangeColor>();
    one.targetRenderer = nullptr;
    one.ChangeToRedTemporarily();
    EXPECT_FALSE(is_red(skin));
}

// With arjo at 1 and the death frame as 0 s, the fade runs from 1 s to 3 s and the removal comes
// at 6 s. The checks fall at 0.9 s (opaque), 2 s (half), 3.05 s (gone from view), 5.85 s (still
// present) and 6.05 s (removed).
template <class C>
void fades_once_and_is_removed(Flash& f, C& c, Renderer& skin, ObjectRef& alive) {
    c.arjo = 1;
    f.kill(c);
    f.run();  // the death frame
    f.run_for(0.9f);
    EXPECT_FLOAT_EQ(Flash::alpha(skin), 1.0f) << "waits arjo";
    f.run_for(1.1f);  // half of the 2 s fade
    EXPECT_NEAR(Flash::alpha(skin), 0.5f, 0.05f) << "one fade, not one more every frame";
    f.run_for(1.05f);
    EXPECT_FLOAT_EQ(Flash::alpha(skin), 0.0f);
    EXPECT_TRUE(skin.material_in_use().is_transparent());
    f.run_for(2.8f);
    EXPECT_TRUE(alive.get());
    f.run_for(0.2f);  // arjo + 5 s after the death frame
    EXPECT_FALSE(alive.get());
}

TEST_F(Flash, ChangeColorFadesOnceAndRemovesTheEnemy) {
    auto& c = make<ChangeColor>();
    fades_once_and_is_removed(*this, c, skin, alive);
}

TEST_F(Flash, ChangeColorSlatanFadesOnceAndRemovesTheEnemy) {
    auto& c = make<ChangeColorSlatan>();
    fades_once_and_is_removed(*this, c, arm, alive);
}

TEST_F(Flash, ColorSpidFadesOnceAndRemovesTheEnemy) {
    auto& c = make<colorSpid>();
    fades_once_and_is_removed(*this, c, skin, alive);
}

TEST_F(Flash, TheSpiderDiesAtZeroTheOthersOnlyBelowIt) {
    // All three share one body, so the same frames judge them side by side, each against its own
    // counter.
    auto& spider = make<colorSpid>();
    auto& one = make<ChangeColor>();
    auto& list = make<ChangeColorSlatan>();
    life.mo = 0;
    spider_life.VidaSpder = 1;
    run();
    EXPECT_FALSE(one.is_dying());
    EXPECT_FALSE(list.is_dying());
    EXPECT_FALSE(spider.is_dying());
    spider_life.VidaSpder = 0;
    run();
    EXPECT_TRUE(spider.is_dying());
}

TEST_F(Flash, AFlashStillShowingAtDeathIsPutBackBeforeTheFade) {
    auto& one = make<ChangeColor>();
    one.ChangeToRedTemporarily();
    life.mo = -1;
    run(3);
    EXPECT_FALSE(is_red(skin));
    EXPECT_FLOAT_EQ(skin.material_in_use().color.g, 0.6f);
    EXPECT_LT(alpha(skin), 1.0f);
    // Long enough to pass the moment, 2 s after the hit, when the flash would have put the opaque
    // material back.
    run_seconds(2.5f);
    EXPECT_FLOAT_EQ(alpha(skin), 0.0f) << "no restore comes back mid-fade";
}

}  // namespace
}  // namespace afus::test
