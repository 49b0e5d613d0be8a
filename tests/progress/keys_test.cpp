// The key table: the exact texts saves are made of. A change here orphans
// every save written before it, so each text is spelled out in full.
#include "progress/keys/progress_keys.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace afus {
namespace {

namespace k = progress_keys;

TEST(ProgressKeys, PositionTextHasTwoDecimalsAPointAndASignOnlyForNonzeroValues) {
    struct Case {
        Vec3 position;
        const char* text;
    };
    const Case cases[] = {
        {{12.5f, 0, -3.25f}, "(12.50, 0.00, -3.25)"},
        {{10, 2.5f, -4}, "(10.00, 2.50, -4.00)"},
        // Negative zeros, and negatives that round to zero, print as zero.
        {{-0.0f, -0.004f, -1e-7f}, "(0.00, 0.00, 0.00)"},
        // 0.005f is a hair below 0.005, so it and its negative print as zero.
        {{-0.006f, 0.005f, -0.005f}, "(-0.01, 0.00, 0.00)"},
        {{0.0051f, -0.0051f, -1.0f}, "(0.01, -0.01, -1.00)"},
        // Halves round on the float's exact value: 0.125 is exact (to even),
        // 2.675f is 2.67499995..., 0.375 is exact (to even).
        {{0.125f, 2.675f, 0.375f}, "(0.12, 2.67, 0.38)"},
        // Large values: every digit, no exponent and no group separators.
        {{1234567.5f, -3e9f, 123456.789f}, "(1234567.50, -3000000000.00, 123456.79)"},
        {{1e-30f, 16777216.0f, -99999.99f}, "(0.00, 16777216.00, -99999.99)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(k::position_text(c.position), c.text);
    }
}

TEST(ProgressKeys, PositionTextIgnoresTheLocale) {
    // A locale with a decimal comma, where one is installed; "C" otherwise,
    // which still proves the call does not depend on the global setting.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"})
        if (std::setlocale(LC_ALL, name)) break;
    const std::string text = k::position_text({1234.5f, -0.25f, 7});
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(text, "(1234.50, -0.25, 7.00)");
}

TEST(ProgressKeys, FamilyKeysAreThePrefixAndTheObjectsPart) {
    EXPECT_EQ(k::save_point_id("Save1", {10, 2.5f, -4}), "Save1_(10.00, 2.50, -4.00)");
    EXPECT_EQ(k::save_point_key(k::save_point_id("Save1", {10, 2.5f, -4})), "SavePoint_Save1_(10.00, 2.50, -4.00)");
    EXPECT_EQ(k::coin_key({12.5f, 0, -3.25f}), "coin_(12.50, 0.00, -3.25)");
    EXPECT_EQ(k::barrel_key("Barrel (3)"), "barrel_Barrel (3)");
}

TEST(ProgressKeys, TheTableSpellsEveryKeyOnceExactly) {
    // Written out in full: the z key's digit run is one digit shorter on purpose.
    const std::set<std::string> expected = {
        "SavePoint_", "xn9m21222451299ry", "yn9m21222451299ry", "zn9m2122251299ry", "SavePlayerScene",
        "coin_", "barrel_", "MyInt", "ObjectHidden", "JOZZZZ_Count", "BannerHideUntil", "TagAudioEnabled",
        "ButtonSize", "RenderTextureQuality", "language", "MusicEnabled", "MusicVolume"};
    std::set<std::string> found;
    int ours = 0;
    for (const k::KeyForm& form : k::key_forms) {
        EXPECT_TRUE(found.insert(std::string(form.key)).second) << form.key << " twice";
        ours += form.ours ? 1 : 0;
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(ours, 1) << "only the scene of the saved position is our own addition";
    EXPECT_EQ(k::lives_default, 3);
    EXPECT_EQ(k::render_texture_quality_default, 3);
    EXPECT_FLOAT_EQ(k::music_volume_default, 0.75f);
}

TEST(ProgressKeys, AStoredKeyFindsItsForm) {
    struct Case {
        const char* key;
        const char* form;  // nullptr: not a key of the game
    };
    const Case cases[] = {
        {"SavePoint_Save1_(10.00, 2.50, -4.00)", "SavePoint_"},
        {"coin_(1.00, 2.00, 3.00)", "coin_"},
        {"barrel_Barrel1", "barrel_"},
        {"MyInt", "MyInt"},
        {"zn9m2122251299ry", "zn9m2122251299ry"},
        {"zn9m21222451299ry", nullptr},  // the z key with the x key's digits is not a key
        {"MyInt2", nullptr},
        {"coin", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const k::KeyForm* form = k::find_key_form(c.key);
        if (!c.form) {
            EXPECT_EQ(form, nullptr);
        } else {
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->key, c.form);
        }
    }
}

}  // namespace
}  // namespace afus
