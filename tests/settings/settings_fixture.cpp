/*
 * Gives each settings test a fresh start: building a world registers the component types, selects
 * the preferences store and drops the cached language, and tearing it down undoes the last two.
 * These are shared by the whole process, so two worlds must not be alive at once.
 */
#include "settings_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "platform/audio/audio_system.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "settings/language.h"
#include "settings/register.h"

namespace afus::test {

SettingsWorld::SettingsWorld(const std::string& prefs_file) {
    register_physics_components();
    register_audio_components();
    register_ui_components();
    register_settings_components();
    set_prefs_path(prefs_file);
    LanguageSettings::forget_for_new_run();
}

SettingsWorld::~SettingsWorld() {
    // The world goes first, while the test's own store is still selected, because components may
    // write their settings as they are hidden or destroyed.
    world.clear();
    set_prefs_path("");
    LanguageSettings::forget_for_new_run();
}

void SettingsWorld::frames(int n) {
    for (int i = 0; i < n; ++i) world.step_frame(kDt);
}

std::string temporary_prefs_file(const char* name) {
    // The process number keeps test programs that run side by side out of each other's files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("afus_settings_tests_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    std::filesystem::remove(file);
    return file.string();
}

}  // namespace afus::test
