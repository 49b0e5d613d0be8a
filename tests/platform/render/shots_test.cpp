// The pictures of the game in docs/: each scene drawn by the program's own
// offscreen screenshot mode (`afus --scene NAME --screenshot FILE --frames N`),
// then looked at: the right size, a real picture (many colours, light and
// dark), and in a level the hero's green where the hero stands.
//
// They are written into the build folder, or into $AFUS_SHOTS_DIR when set:
// tools/shots sets it to docs/ to refresh the pictures there.
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gl_fixture.h"

extern char** environ;

namespace afus::render_test {
namespace {

struct Shot {
    const char* scene;
    const char* file;  // under the shots folder
    int frames;        // long enough for the camera to settle on the hero
    bool hero;         // a level: the hero must be in the picture
    // Stored values the shot starts with (the "values" of a preferences file);
    // each shot has a store of its own, never the player's.
    const char* stored = "";
};

const Shot kShots[] = {
    {"muno", "muno.png", 20, false},      {"Level1", "level1.png", 40, true}, {"Level2", "level2.png", 40, true},
    {"Level3", "level3.png", 40, true},   {"Level4", "level4.png", 40, true}, {"Level5", "level5.png", 40, true},
    {"Level6", "level6.png", 40, true},   {"Level7", "level7.png", 40, true},
    // The wood's tale fills the view on a first visit: the shot is of a later one.
    {"Level8", "level8.png", 40, true, R"("ObjectHidden": {"int": 1})"},
    {"Level9", "level9.png", 40, true},
};

std::filesystem::path shots_folder() {
    if (const char* dir = std::getenv("AFUS_SHOTS_DIR"); dir && *dir) return dir;
    return std::filesystem::current_path() / "shots";
}

// Runs the program and returns its exit status (-1 if it did not run or end normally).
int run_program(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

Picture load_png(const std::filesystem::path& path) {
    Picture p;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.string().c_str(), &p.width, &p.height, &channels, 4),
                                                    stbi_image_free);
    if (!data) return {};
    p.rgba.assign(data.get(), data.get() + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    return p;
}

// The hero's body green ([0.20, 0.72, 0.42] lit): green well over red and
// blue. Foliage, grass and the level's teal stay outside it.
bool is_hero_green(Rgb c) { return c.g > 70 && c.g * 10 > c.r * 22 && c.g * 10 > c.b * 13; }

// Test names and failure messages show the scene, not the struct's bytes.
void PrintTo(const Shot& shot, std::ostream* os) { *os << shot.scene; }

class SceneShots : public GlTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(SceneShots, ScreenshotModeMakesARealPicture) {
    AFUS_OPEN_WINDOW_OR_SKIP(64, 36);  // no GL here: the program could not draw either
    window_.reset();
    const Shot& shot = GetParam();
    const std::filesystem::path folder = shots_folder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / shot.file;
    std::filesystem::remove(file);
    const std::filesystem::path store = folder / (std::string(shot.file) + ".prefs.json");
    std::ofstream(store) << "{ \"version\": 1, \"values\": { " << shot.stored << " } }\n";
    const int status = run_program({AFUS_PROGRAM, "--content", AFUS_CONTENT_DIR, "--prefs", store.string(), "--scene",
                                    shot.scene, "--screenshot", file.string(), "--frames", std::to_string(shot.frames)});
    std::filesystem::remove(store);
    std::filesystem::remove(store.string() + ".lock");
    ASSERT_EQ(status, 0);
    const Picture p = load_png(file);
    ASSERT_EQ(p.width, 1280) << file;
    ASSERT_EQ(p.height, 720);

    std::set<int> colours;  // 5 bits a channel, so noise in one hue counts once
    std::vector<int> light;
    light.reserve(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) / 16);
    for (int y = 0; y < p.height; y += 2)
        for (int x = 0; x < p.width; x += 2) {
            const Rgb c = p.at(x, y);
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
            if (x % 8 == 0 && y % 8 == 0) light.push_back(brightness(c));
        }
    EXPECT_GE(colours.size(), 300u) << "a picture, not a few flat fills";
    std::sort(light.begin(), light.end());
    const int dark = light[light.size() / 20], bright = light[light.size() * 19 / 20];
    EXPECT_GE(bright - dark, 70) << "from " << dark << " to " << bright << ": too little contrast";

    if (!shot.hero) return;
    // Where the camera keeps the hero: left of the middle, above the
    // on-screen buttons (whose jump button shares the hero's green).
    int green = 0;
    for (int y = p.height * 30 / 100; y < p.height * 80 / 100; ++y)
        for (int x = p.width * 15 / 100; x < p.width * 65 / 100; ++x) green += is_hero_green(p.at(x, y));
    RecordProperty("hero_green_pixels", green);
    EXPECT_GE(green, 150) << "the hero's green is missing from " << file;
}

INSTANTIATE_TEST_SUITE_P(Docs, SceneShots, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace afus::render_test
