// afus: the program. Commands:
//   afus [--scene NAME|PATH]                       play in a window (when the build has one)
//   afus --headless --scene NAME|PATH [--frames N] [--dt S]
//   afus --scenario FILE [--verbose]
//   afus --dump-scene NAME|PATH
//   afus --scene NAME|PATH --screenshot FILE.png --frames N
//   afus prefs list|get|set|delete ...
// Options anywhere: --content DIR, --prefs PATH, --log-file PATH.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "app/registry.h"
#include "app/scenario.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace {

struct Options {
    std::string scene, scenario, dump_scene, screenshot, content, prefs_path, log_file;
    bool headless = false, verbose = false, help = false;
    int frames = -1;
    float dt = 1.0f / 60.0f;
    std::string error;
};

const char* kUsage =
    "usage: afus [--scene NAME|PATH] [--headless] [--frames N] [--dt S]\n"
    "       afus --scenario FILE [--verbose]\n"
    "       afus --dump-scene NAME|PATH\n"
    "       afus --scene NAME|PATH --screenshot FILE.png [--frames N]\n"
    "       afus prefs list | get KEY | set KEY int|float|string VALUE | delete KEY\n"
    "options anywhere: --content DIR  --prefs PATH  --log-file PATH\n";

Options parse(const std::vector<std::string>& args) {
    Options o;
    auto value = [&](std::size_t& i, const char* name) -> std::string {
        if (i + 1 >= args.size()) {
            o.error = std::string(name) + " needs a value";
            return {};
        }
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--scene") o.scene = value(i, "--scene");
        else if (a == "--scenario") o.scenario = value(i, "--scenario");
        else if (a == "--dump-scene") o.dump_scene = value(i, "--dump-scene");
        else if (a == "--screenshot") o.screenshot = value(i, "--screenshot");
        else if (a == "--content") o.content = value(i, "--content");
        else if (a == "--prefs") o.prefs_path = value(i, "--prefs");
        else if (a == "--log-file") o.log_file = value(i, "--log-file");
        else if (a == "--headless") o.headless = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") {
            std::string v = value(i, "--frames");
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || n < 0) o.error = "--frames takes a whole number, got \"" + v + "\"";
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            std::string v = value(i, "--dt");
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || d <= 0 || d > 1) o.error = "--dt takes seconds in (0, 1], got \"" + v + "\"";
            o.dt = static_cast<float>(d);
        } else {
            o.error = "unknown argument \"" + a + "\"";
        }
        if (!o.error.empty()) break;
    }
    return o;
}

int run_headless(const Options& o) {
    afus::World world;
    auto& scenes = world.system<afus::SceneManager>();
    std::string err = scenes.load_now(o.scene);
    if (!err.empty()) {
        std::cerr << err << "\n";
        return 2;
    }
    int frames = o.frames < 0 ? 600 : o.frames;
    for (int i = 0; i < frames && !world.quit_requested(); ++i) world.step_frame(o.dt);
    std::cout << "headless: ran " << world.time().frame_count << " frames of scene \"" << scenes.active_scene_name()
              << "\" (" << world.time().time << " s of game time, " << world.time().physics_step_count
              << " physics steps); " << world.object_count() << " objects now" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);

    // `afus prefs ...` is its own command with its own options.
    if (!args.empty() && args[0] == "prefs")
        return afus::run_prefs_command(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);

    Options o = parse(args);
    if (o.help) {
        std::cout << kUsage;
        return 0;
    }
    if (!o.error.empty()) {
        std::cerr << "afus: " << o.error << "\n" << kUsage;
        return 2;
    }
    if (!o.content.empty()) afus::set_content_root(o.content);
    if (!o.log_file.empty() && !afus::set_log_file(o.log_file)) return 2;

    afus::register_all_components();
    afus::install_scenario_hooks();

    int code = 0;
    if (!o.scenario.empty()) {
        afus::ScenarioOptions so{o.scenario, o.prefs_path, o.verbose};
        code = afus::run_scenario(so, std::cout);
    } else {
        if (!o.prefs_path.empty()) afus::set_prefs_path(o.prefs_path);
        if (!o.dump_scene.empty()) {
            afus::World world;
            auto& scenes = world.system<afus::SceneManager>();
            std::string err = scenes.load_now(o.dump_scene);
            if (!err.empty()) {
                std::cerr << err << "\n";
                return 2;
            }
            std::cout << scenes.dump();
        } else if (!o.screenshot.empty()) {
            code = afus::run_screenshot(o.scene.empty() ? std::string() : o.scene, o.screenshot,
                                        o.frames < 0 ? 3 : o.frames);
        } else if (o.headless) {
            if (o.scene.empty()) {
                std::cerr << "afus: --headless needs --scene NAME|PATH\n";
                return 2;
            }
            code = run_headless(o);
        } else {
            code = afus::run_window(o.scene);
        }
    }
    if (!afus::flush_prefs_on_exit()) code = code == 0 ? 1 : code;
    return code;
}
