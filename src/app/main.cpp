// afus: the program. `afus --help` lists the commands and options
// (command_line.cpp); every message the program itself prints starts "afus:".
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/front_end.h"
#include "app/registry.h"
#include "app/scenario.h"
#include "platform/ads/ads.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace {

// Steps frames without a window until the count is reached or the game asks to quit. The report
// reads the world's own clock instead of `frames`, since a quit can end the run early. Returns 2
// when the scene does not load, otherwise 0.
int run_headless(const afus::CommandLine& o) {
    afus::World world;
    auto& scenes = world.system<afus::SceneManager>();
    std::string err = afus::load_start_scene(scenes, o.scene);
    if (!err.empty()) {
        std::cerr << "afus: " << err << "\n";
        return 2;
    }
    const int frames = o.frames.value_or(600);
    for (int i = 0; i < frames && !world.quit_requested(); ++i) world.step_frame(o.dt);
    std::cout << "afus: headless: ran " << world.time().frame_count << " frames of scene \""
              << scenes.active_scene_name() << "\" (" << world.time().time << " s of game time, "
              << world.time().physics_step_count << " physics steps); " << world.object_count() << " objects now"
              << std::endl;
    return 0;
}

// Prints the scene without stepping a frame, so the dump shows the state right after loading. A
// load error gives 2, as in run_headless.
int dump_scene(const std::string& scene) {
    afus::World world;
    auto& scenes = world.system<afus::SceneManager>();
    std::string err = afus::load_start_scene(scenes, scene);
    if (!err.empty()) {
        std::cerr << "afus: " << err << "\n";
        return 2;
    }
    std::cout << scenes.dump();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);

    // `afus prefs ...` is its own command with its own options.
    if (!args.empty() && args[0] == "prefs")
        return afus::run_prefs_command(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);

    const afus::CommandLine o = afus::parse_command_line(args);
    if (!o.error.empty()) {
        std::cerr << "afus: " << o.error << " (afus --help lists the options)\n";
        return 2;
    }
    if (o.help) {
        std::cout << afus::help_text();
        return 0;
    }
    if (o.version) {
        std::cout << afus::version_text();
        return 0;
    }
    // The content root and log file are set first, so that whatever loads or logs below uses them.
    if (!o.content.empty()) afus::set_content_root(o.content);
    if (!o.log_file.empty() && !afus::set_log_file(o.log_file)) return 2;
    if (!o.ads.empty() && !afus::set_default_ads_mode(o.ads)) {
        std::cerr << "afus: --ads takes fill, no-fill, error, timeout, offline or fail-to-show, got \"" << o.ads << "\"\n";
        return 2;
    }

    // Both calls must come before the first scene load: scene files name registered types, and a
    // scenario's steps reach the modules through the hooks.
    afus::register_all_components();
    afus::install_scenario_hooks();

    int code = 0;
    if (!o.scenario.empty()) {
        // The preferences path travels with the options because the runner picks the store itself;
        // an empty path there means a cleared store.
        afus::ScenarioOptions so{o.scenario, o.prefs_path, o.verbose};
        code = afus::run_scenario(so, std::cout);
    } else {
        if (!o.prefs_path.empty()) afus::set_prefs_path(o.prefs_path);
        // The first match wins: a scene dump, then a screenshot, then a headless run, with the
        // window as the fallback.
        if (!o.dump_scene.empty()) code = dump_scene(o.dump_scene);
        else if (!o.screenshot.empty()) code = afus::run_screenshot(o.scene, o.screenshot, o.frames.value_or(3));
        else if (o.headless) code = run_headless(o);
        else {
            afus::WindowRun run;
            run.scene = o.scene;
            run.frames = o.frames;
            run.record_path = o.record;
            if (!o.ads.empty()) run.ads = o.ads;
            code = afus::run_window(run);
        }
    }
    // Runs after either branch. A failed flush turns a successful run into 1 but keeps an earlier
    // failure's code, so a scenario's 1 or 2 still tells what went wrong.
    if (!afus::flush_prefs_on_exit()) code = code == 0 ? 1 : code;
    return code;
}
