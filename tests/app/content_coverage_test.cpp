#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/registry.h"
#include "platform/core/component.h"
#include "platform/core/content.h"

namespace afus {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Component types named by the game's scenes (not fixtures, not samples) and
// by every prefab those scenes place, however deep.
std::set<std::string> types_in_content(const fs::path& content) {
    static const std::regex type_re(R"re("type"\s*:\s*"([A-Za-z_0-9]+)")re");
    static const std::regex prefab_re(R"re("prefab"\s*:\s*"asset:([^"]+)")re");
    std::set<std::string> types;
    std::set<fs::path> seen;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(content / "scenes"))
        if (e.path().string().ends_with(".scene.json")) files.push_back(e.path());
    while (!files.empty()) {
        fs::path f = files.back();
        files.pop_back();
        if (!seen.insert(f).second) continue;
        std::string text = read_all(f);
        for (std::sregex_iterator it(text.begin(), text.end(), type_re), end; it != end; ++it) types.insert((*it)[1]);
        for (std::sregex_iterator it(text.begin(), text.end(), prefab_re), end; it != end; ++it)
            files.push_back(content / (*it)[1].str());
    }
    return types;
}

std::set<std::string> listed_as_unplaced() {
    std::set<std::string> names;
    std::ifstream in(AFUS_TEST_DATA_DIR "/app/data/unplaced_components.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') names.insert(line);
    return names;
}

// Every game component the program registers is met by a player somewhere in
// the game's scenes. The few not placed yet are listed by name in
// data/unplaced_components.txt; a new component must be placed or listed, and
// a listed one that is placed must leave the list, so the list stays true.
TEST(ContentCoverage, EveryGameComponentIsPlacedInTheGameOrListedAsNotYet) {
    register_all_components();
    std::set<std::string> used = types_in_content(AFUS_CONTENT_DIR);
    std::set<std::string> listed = listed_as_unplaced();
    std::string unplaced, placed_but_listed;
    for (const DefinedComponent& d : TypeRegistry::defined()) {
        std::string_view file(d.file);
        if (file.starts_with(AFUS_TEST_DATA_DIR "/") || file.find("/src/platform/") != std::string_view::npos ||
            file.find("/src/app/") != std::string_view::npos)
            continue;
        const TypeInfo* type = TypeRegistry::instance().find(d.name);
        if (!type || !type->create) continue;  // abstract bases are never placed
        bool in_game = used.count(d.name) > 0;
        if (!in_game && !listed.count(d.name)) unplaced += std::string("\n") + d.name;
        if (in_game && listed.count(d.name)) placed_but_listed += std::string("\n") + d.name;
    }
    EXPECT_TRUE(unplaced.empty()) << "game components no content scene uses (place them, or list them in "
                                     "tests/app/data/unplaced_components.txt):"
                                  << unplaced;
    EXPECT_TRUE(placed_but_listed.empty()) << "placed now; take them off tests/app/data/unplaced_components.txt:"
                                           << placed_but_listed;
}

}  // namespace
}  // namespace afus
