// Graphics quality: the menu applies, stores and marks the chosen level; a
// level scene applies the stored one; the menu buttons' press effect lets one
// button at a time be pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "settings/apply_render_texture_quality.h"
#include "settings/quality_button_effect.h"
#include "settings/render_texture_quality_manager.h"
#include "settings_fixture.h"

namespace afus::test {
namespace {

// The menu, the level component and the camera all refer to the texture by this name, so they
// share one texture without holding a pointer to it.
constexpr const char* kTexture = "GameView";
const Color kGreen{0, 1, 0, 1};
const Color kWhite{1, 1, 1, 1};

// A button's index equals its quality level, which expect_marked() and the level table rely on. No
// frame is stepped here, so a test can first set the texture's size, the stored level or a
// button's colours; the first frame then applies the stored level.
struct QualityMenu {
    QualityMenu() {
        manager.renderTexture = kTexture;
        for (int i = 0; i < 6; ++i) buttons[i] = &s.add<Button>("level button");
        manager.veryLowButton = buttons[0];
        manager.lowButton = buttons[1];
        manager.mediumLowButton = buttons[2];
        manager.mediumButton = buttons[3];
        manager.highButton = buttons[4];
        manager.ultraButton = buttons[5];
    }
    RenderTexture& texture() { return s.world.system<RenderSystem>().render_texture(kTexture); }
    // Exactly `chosen` is green and not interactable (none when outside 0..5).
    void expect_marked(int chosen) {
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE("button " + std::to_string(i));
            EXPECT_EQ(buttons[i]->interactable, i != chosen);
            EXPECT_EQ(buttons[i]->colors.normal_color, i == chosen ? kGreen : kWhite);
        }
    }

    SettingsWorld s;
    RenderTextureQualityManager& manager = s.add<RenderTextureQualityManager>("menu");
    // Filled in the constructor body, since the world must exist before a button can be added.
    Button* buttons[6] = {};
};

struct LevelCase {
    int level;
    int width, height;
    const char* name;  // as logged
};
// Medium and High have the same size, so a mix-up between levels 3 and 4 shows in the logged name,
// the stored number and the marked button but not in the texture.
const LevelCase kLevels[] = {
    {0, 256, 128, "VeryLow"}, {1, 512, 256, "Low"},   {2, 810, 420, "MediumLow"},
    {3, 1024, 512, "Medium"}, {4, 1024, 512, "High"}, {5, 1920, 920, "Ultra"},
};

// With nothing stored, the menu falls back to level 3 and writes it down. The level scene uses the
// same default but leaves the store alone.
TEST(QualityMenu, FirstOpeningAppliesStoresAndMarksMedium) {
    QualityMenu m;
    m.s.frames(1);
    EXPECT_EQ(m.texture().size(), (RenderSize{1024, 512}));
    EXPECT_TRUE(m.texture().is_created());
    EXPECT_EQ(prefs().get_int("RenderTextureQuality", -1), 3);
    EXPECT_FALSE(prefs().dirty()) << "flushed";
    EXPECT_TRUE(m.s.log.contains("RenderTexture set to Medium quality: 1024x512"));
    m.expect_marked(3);
}

TEST(QualityMenu, EachLevelResizesStoresLogsAndMovesTheMark) {
    QualityMenu m;
    m.s.frames(1);
    // One menu goes through all the levels in turn, so every step must also take the mark off the
    // button before it. The first step goes from Medium, set by the opening, to VeryLow.
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.name);
        // Cleared so that a message from an earlier step cannot satisfy the check below.
        m.s.log.clear();
        m.manager.ApplyQualitySetting(c.level);
        EXPECT_EQ(m.texture().size(), (RenderSize{c.width, c.height}));
        EXPECT_TRUE(m.texture().is_created()) << "created again after the release";
        EXPECT_EQ(prefs().get_int("RenderTextureQuality", -1), c.level);
        EXPECT_FALSE(prefs().dirty());
        EXPECT_TRUE(m.s.log.contains("RenderTexture set to " + std::string(c.name) + " quality: " +
                                     std::to_string(c.width) + "x" + std::to_string(c.height)));
        m.expect_marked(c.level);
    }
}

TEST(QualityMenu, TheButtonsCallTheirLevelsAndOnlyTheNormalColourChanges) {
    QualityMenu m;
    // Set before the first frame, so these values pass through every marking of the menu,
    // including the ones where button 4 itself is chosen.
    m.buttons[4]->colors.pressed_color = {0.1f, 0.2f, 0.3f, 1};
    m.buttons[4]->colors.fade_duration = 0.5f;
    m.s.frames(1);
    // A vector of member pointers, not a built-in array of them: UBSan's bounds
    // check misreads the index into such an array.
    const std::vector<void (RenderTextureQualityManager::*)()> setters = {
        &RenderTextureQualityManager::SetVeryLow, &RenderTextureQualityManager::SetLow,
        &RenderTextureQualityManager::SetMediumLow, &RenderTextureQualityManager::SetMedium,
        &RenderTextureQualityManager::SetHigh, &RenderTextureQualityManager::SetUltra};
    for (std::size_t i = 0; i < setters.size(); ++i) {
        (m.manager.*setters[i])();
        EXPECT_EQ(prefs().get_int("RenderTextureQuality", -1), static_cast<int>(i));
    }
    // The loop ended at Ultra, so this marks button 4 once more. Marking has to change
    // normal_color in place: assigning a fresh set of colours would lose the pressed colour and
    // the fade time.
    m.manager.SetHigh();
    EXPECT_EQ(m.buttons[4]->colors.pressed_color, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(m.buttons[4]->colors.fade_duration, 0.5f);
}

TEST(QualityMenu, AStoredLevelOutsideTheTableKeepsTheSizeAndMarksNothing) {
    QualityMenu m;
    // The unusual size is set before the first frame so that it can be recognised afterwards.
    // Level 9 has no row in the table, so no resize takes place, and the log shows the bare number
    // where a level's name would stand.
    m.texture().set_size(640, 360);
    prefs().set_int("RenderTextureQuality", 9);
    m.s.frames(1);
    EXPECT_EQ(m.texture().size(), (RenderSize{640, 360}));
    EXPECT_TRUE(m.s.log.contains("RenderTexture set to 9 quality: 640x360"));
    m.expect_marked(-1);
}

TEST(QualityMenu, WithoutATextureItWarnsAndChangesNothing) {
    QualityMenu m;
    m.manager.renderTexture.clear();
    // A grey that marking never uses: had the buttons been refreshed in spite of the missing
    // texture, it would have become white or green.
    m.buttons[2]->colors.normal_color = {0.5f, 0.5f, 0.5f, 1};
    m.s.frames(1);
    m.manager.SetUltra();
    // One warning comes from the opening frame and one from SetUltra(). Both leave before storing
    // or marking, so the key is absent and the Ultra button can still be pressed.
    EXPECT_EQ(m.s.log.count("RenderTexture غير محدد!"), 2u);
    EXPECT_FALSE(prefs().has_key("RenderTextureQuality"));
    EXPECT_TRUE(m.buttons[5]->interactable);
    EXPECT_EQ(m.buttons[2]->colors.normal_color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(LevelQuality, TheStoredLevelSizesTheTextureTheCameraDrawsInto) {
    struct Case {
        int stored;  // -1: nothing stored
        int width, height;
        const char* logged;
    };
    // Here -1 means that the row stores nothing, so the negative level that does get stored is -4.
    // It ends at 1024x512 and is logged under its number, as no name belongs to it.
    const Case cases[] = {
        {-1, 1024, 512, "[Scene] RenderTexture applied with Medium quality: 1024x512"},
        {0, 256, 128, "[Scene] RenderTexture applied with VeryLow quality: 256x128"},
        {2, 810, 420, "[Scene] RenderTexture applied with MediumLow quality: 810x420"},
        {4, 1024, 512, "[Scene] RenderTexture applied with High quality: 1024x512"},
        {5, 1920, 920, "[Scene] RenderTexture applied with Ultra quality: 1920x920"},
        {-4, 1024, 512, "[Scene] RenderTexture applied with -4 quality: 1024x512"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        SettingsWorld s;
        if (c.stored != -1) prefs().set_int("RenderTextureQuality", c.stored);
        Camera& camera = s.add<Camera>("camera");
        camera.target_texture = kTexture;
        s.add<ApplyRenderTextureQuality>("quality").renderTexture = kTexture;
        s.frames(1);
        const RenderTexture* texture = s.world.system<RenderSystem>().find_render_texture(kTexture);
        // The lookup gives a pointer that may be null, and going on would dereference it.
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->size(), (RenderSize{c.width, c.height}));
        // Most rows have an aspect of exactly 2, so the telling ones are 810x420 (about 1.93) and
        // 1920x920 (about 2.09). A camera still using another level's size would fail there.
        EXPECT_FLOAT_EQ(camera.aspect(), static_cast<float>(c.width) / static_cast<float>(c.height))
            << "the camera drew into the resized texture";
        EXPECT_TRUE(s.log.contains(c.logged));
        EXPECT_EQ(prefs().has_key("RenderTextureQuality"), c.stored != -1) << "the level writes nothing";
    }
}

TEST(LevelQuality, TheMainViewFollowsTooAndAMissingTextureIsAWarning) {
    SettingsWorld s;
    prefs().set_int("RenderTextureQuality", 1);
    s.add<ApplyRenderTextureQuality>("quality").renderTexture = "MainView";
    // This component has no texture name. It warns in the same frame in which the other one
    // resizes the main view, so one faulty setup does not hold up the rest.
    s.add<ApplyRenderTextureQuality>("unset");
    s.frames(1);
    EXPECT_EQ(s.world.system<RenderSystem>().main_view().size(), (RenderSize{512, 256}));
    EXPECT_TRUE(s.log.contains("RenderTexture غير محدد في هذا المشهد!"));
}

// ---------------------------------------------------------------- the buttons' press effect

struct EffectMenu {
    // Each effect sits on the same object as its button, because it looks for the button there
    // when it starts. The frame at the end runs that start, with the manager already in the world
    // since it is a member created before this body.
    EffectMenu() {
        for (int i = 0; i < 2; ++i) {
            Object& o = s.world.create_object("button");
            buttons[i] = &o.add_component<Button>();
            effects[i] = &o.add_component<QualityButtonEffect>();
            effects[i]->hoverSound = AssetRef{"generated:button"};
        }
        s.frames(1);
    }
    // Dereferences the shared handle, so it may be called only while a manager is alive. Tests
    // that remove the manager check Instance directly.
    QualityButtonEffectManager& manager() { return *QualityButtonEffectManager::Instance.get(); }

    SettingsWorld s;
    QualityButtonEffectManager& first_manager = s.add<QualityButtonEffectManager>("manager");
    Button* buttons[2] = {};
    QualityButtonEffect* effects[2] = {};
    PointerEventData pointer;
};

TEST(QualityButtonEffect, StartTakesTheButtonAndAddsASoundSource) {
    EffectMenu m;
    // The fixture never assigns button or audioSource, so whatever they hold was found or created
    // when the effect started.
    EXPECT_EQ(m.effects[0]->button.get(), m.buttons[0]);
    ASSERT_TRUE(m.effects[0]->audioSource);
    EXPECT_EQ(&m.effects[0]->audioSource->object(), &m.effects[0]->object());
    EXPECT_EQ(m.effects[0]->originalScale, Vec3::one());
}

TEST(QualityButtonEffect, APressGrowsTheButtonAndLocksTheOthersUntilReleasedOrLeft) {
    EffectMenu m;
    QualityButtonEffect& a = *m.effects[0];
    QualityButtonEffect& b = *m.effects[1];
    // Entering the button counts as pressing it: no separate press event is sent in this test, and
    // the lock is taken right here.
    a.on_pointer_enter(m.pointer);
    EXPECT_TRUE(a.isHovered);
    EXPECT_TRUE(m.manager().IsAnyButtonPressed);
    EXPECT_EQ(m.manager().activeButton.get(), &a);
    b.on_pointer_enter(m.pointer);
    EXPECT_FALSE(b.isHovered) << "one pressed button at a time";
    // The growth is spread over frames, so a second is allowed for it to settle at 1.2 times the
    // original size. The refused button must not have moved at all, hence its exact comparison.
    m.s.run_seconds(1);
    EXPECT_NEAR(a.transform().local_scale().x, 1.2f, 1e-3f);
    EXPECT_EQ(b.transform().local_scale(), Vec3::one());

    struct Ending {
        const char* name;
        void (QualityButtonEffect::*end)(const PointerEventData&);
    };
    // Releasing the pointer and leaving the button must have the same effect, so both go through
    // the same checks by way of a member pointer.
    for (const Ending& e : {Ending{"released", &QualityButtonEffect::on_pointer_up},
                            Ending{"left", &QualityButtonEffect::on_pointer_exit}}) {
        SCOPED_TRACE(e.name);
        // In the first round the button is still pressed from above; in the second it was let go,
        // and this entry takes the lock again.
        a.on_pointer_enter(m.pointer);
        (a.*e.end)(m.pointer);
        EXPECT_FALSE(a.isHovered);
        EXPECT_FALSE(m.manager().IsAnyButtonPressed);
        EXPECT_FALSE(m.manager().activeButton);
        b.on_pointer_enter(m.pointer);
        EXPECT_TRUE(b.isHovered) << "the next button can be pressed";
        // The lock has to be given back before the next round, or the first button could not be
        // entered again.
        b.on_pointer_exit(m.pointer);
    }
    m.s.run_seconds(1);
    EXPECT_NEAR(a.transform().local_scale().x, 1.0f, 1e-3f);
}

TEST(QualityButtonEffect, NotInteractableOrWithoutAManagerNothingIsPressed) {
    EffectMenu m;
    m.effects[0]->SetInteractable(false);
    EXPECT_FALSE(m.buttons[0]->interactable);
    m.effects[0]->on_pointer_enter(m.pointer);
    EXPECT_FALSE(m.effects[0]->isHovered);
    // The second effect is still interactable, so from here on the absence of a manager is the one
    // reason left for refusing it.
    m.s.world.destroy(m.first_manager.object());
    m.s.frames(1);
    EXPECT_FALSE(QualityButtonEffectManager::Instance) << "empty once its object is gone";
    m.effects[1]->on_pointer_enter(m.pointer);
    EXPECT_FALSE(m.effects[1]->isHovered);
}

TEST(QualityButtonEffect, AButtonHiddenWhilePressedReleasesTheLock) {
    EffectMenu m;
    m.effects[0]->on_pointer_enter(m.pointer);
    // No frame is stepped before the checks, so the lock must be released as part of the hiding. A
    // hidden button gets no release or leave event later, and a lock it kept would block the other
    // buttons for good.
    m.effects[0]->object().set_active(false);
    EXPECT_FALSE(m.effects[0]->isHovered);
    EXPECT_FALSE(m.manager().IsAnyButtonPressed);
    m.effects[1]->on_pointer_enter(m.pointer);
    EXPECT_TRUE(m.effects[1]->isHovered);
}

TEST(QualityButtonEffect, ResetScaleReturnsToTheOriginalScale) {
    EffectMenu m;
    m.effects[0]->on_pointer_enter(m.pointer);
    m.effects[0]->ResetScale();
    EXPECT_FALSE(m.effects[0]->isHovered);
    // This checks the target and not the current scale, which needs further frames to get there.
    EXPECT_EQ(m.effects[0]->targetScale, Vec3::one());
}

TEST(QualityButtonEffectManager, ASecondManagerDestroysItselfAndTheNextSceneRegistersAgain) {
    SettingsWorld s;
    QualityButtonEffectManager& first = s.add<QualityButtonEffectManager>("first");
    // The manager registered first keeps its place. The later one removes its whole object during
    // the frame, so nothing is found under its name.
    s.add<QualityButtonEffectManager>("second");
    s.frames(1);
    EXPECT_EQ(QualityButtonEffectManager::Instance.get(), &first);
    EXPECT_EQ(s.world.find_by_name("second"), nullptr);
    s.world.clear();  // the scene unloads
    EXPECT_FALSE(QualityButtonEffectManager::Instance);
    QualityButtonEffectManager& next = s.add<QualityButtonEffectManager>("next scene's");
    // No frame has run since the new manager was added, so it registers as it is created. That
    // works only because unloading the scene emptied the handle; otherwise it would count as a
    // second manager and remove itself.
    EXPECT_EQ(QualityButtonEffectManager::Instance.get(), &next);
}

}  // namespace
}  // namespace afus::test
