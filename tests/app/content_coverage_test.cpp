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

// Scene files allow // comments; a type named in one is not placed.
std::string without_line_comments(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
        out += line;
        out += '\n';
    }
    return out;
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
        std::string text = without_line_comments(read_all(f));
        for (std::sregex_iterator it(text.begin(), text.end(), type_re), end; it != end; ++it) types.insert((*it)[1]);
        for (std::sregex_iterator it(text.begin(), text.end(), prefab_re), end; it != end; ++it)
            files.push_back(content / (*it)[1].str().substr(0, (*it)[1].str().find('#')));
    }
    return types;
}

// Every game component the program registers is met by a player somewhere in
// the game's scenes: placed in a level, menu or opening scene, directly or
// through a prefab it places. Fixtures and samples do not count, and neither
// does a type named only in a comment.
TEST(ContentCoverage, EveryGameComponentIsPlacedInAGameScene) {
    register_all_components();
    std::set<std::string> used = types_in_content(AFUS_CONTENT_DIR);
    std::string unplaced;
    for (const DefinedComponent& d : TypeRegistry::defined()) {
        std::string_view file(d.file);
        if (file.starts_with(AFUS_TEST_DATA_DIR "/") || file.find("/src/platform/") != std::string_view::npos ||
            file.find("/src/app/") != std::string_view::npos)
            continue;
        const TypeInfo* type = TypeRegistry::instance().find(d.name);
        if (!type || !type->create) continue;  // abstract bases are never placed
        if (!used.count(d.name)) unplaced += std::string("\n") + d.name;
    }
    EXPECT_TRUE(unplaced.empty()) << "game components no game scene places (content/scenes/*.scene.json and the "
                                     "prefabs they place):"
                                  << unplaced;
}

}  // namespace
}  // namespace afus
