// afus_soak LEVEL [--seed N] [--minutes M] [--replays DIR] [--replay-every-run] [--content DIR]
// One level's random-input soak (soak.h). The environment sets the defaults:
// AFUS_SOAK_MINUTES (3) and AFUS_SOAK_SEED (1). Exit status: 0 no fault,
// 1 a fault (each printed with its seed, its game time and its replay),
// 2 bad arguments. A crash or a leak is the sanitizer's exit status.
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/registry.h"
#include "platform/core/content.h"
#include "soak.h"

namespace {

int usage(const std::string& why) {
    std::cerr << "afus_soak: " << why
              << "\nusage: afus_soak LEVEL [--seed N] [--minutes M] [--replays DIR] [--replay-every-run] [--content DIR]\n";
    return 2;
}

bool parse_number(const std::string& text, double lo, double hi, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= lo && out <= hi;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    afus::SoakOptions o;
    std::string content = AFUS_CONTENT_DIR;  // --content: another content folder (a fix tried out)
    double value = 0;
    if (const char* m = std::getenv("AFUS_SOAK_MINUTES"); m && *m) {
        if (!parse_number(m, 0.01, 10000, value)) return usage("AFUS_SOAK_MINUTES takes minutes from 0.01 to 10000");
        o.minutes = value;
    }
    if (const char* s = std::getenv("AFUS_SOAK_SEED"); s && *s) {
        if (!parse_number(s, 0, 4294967295.0, value)) return usage("AFUS_SOAK_SEED takes a whole number");
        o.seed = static_cast<std::uint32_t>(value);
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--seed" && has_value) {
            if (!parse_number(argv[++i], 0, 4294967295.0, value)) return usage("--seed takes a whole number");
            o.seed = static_cast<std::uint32_t>(value);
        } else if (a == "--minutes" && has_value) {
            if (!parse_number(argv[++i], 0.01, 10000, value)) return usage("--minutes takes 0.01 to 10000");
            o.minutes = value;
        } else if (a == "--replays" && has_value) {
            o.replay_dir = argv[++i];
        } else if (a == "--content" && has_value) {
            content = argv[++i];
        } else if (a == "--replay-every-run") {
            o.replay_every_run = true;
        } else if (!a.empty() && a[0] != '-' && o.level.empty()) {
            o.level = a;
        } else {
            return usage("unknown argument \"" + a + "\"");
        }
    }
    if (o.level.empty()) return usage("which level?");
    afus::set_content_root(content);
    afus::register_all_components();
    afus::install_scenario_hooks();
    return afus::run_soak(o, std::cout).ok() ? 0 : 1;
}
