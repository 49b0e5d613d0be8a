// Recording a session: a scripted run through two scenes, written as a
// scenario file, replays with the scenario runner and ends where it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/recorder.h"
#include "app/registry.h"
#include "app/scenario.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/reachability.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"

namespace afus {
namespace {

namespace fs = std::filesystem;

// The hero on open ground, and a button in the middle of the screen that
// opens the second scene.
constexpr const char* kFirstScene = R"({ "objects": [
  { "id": "eventSystem", "name": "EventSystem", "components": [ { "type": "EventSystem" } ] },
  { "id": "ground", "name": "Ground", "position": [0, -1, -0.98], "scale": [60, 2, 3],
    "components": [ { "type": "BoxCollider" } ] },
  { "id": "player", "name": "Player", "tag": "Player", "layer": 8, "position": [0, 0, -0.98], "rotation": [0, 90, 0],
    "components": [
      { "type": "CharacterCapsule", "height": 1.39, "radius": 0.14, "center": [0, 0.74, 0] },
      { "type": "Animator", "controller": "asset:animators/player.controller.json", "applyRootMotion": true },
      { "type": "PlayerMovement", "Player": "#player/Animator" },
      { "type": "Graviti", "CC": "#player/CharacterCapsule", "player": "#player/Animator" } ] },
  { "id": "switch", "name": "Switch", "components": [ { "type": "SampleSceneSwitch", "sceneName": "@NEXT@" } ] },
  { "id": "menu", "name": "Menu", "components": [ { "type": "Canvas" } ],
    "children": [
      { "id": "go", "name": "Go",
        "components": [
          { "type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 200] },
          { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "#switch/SampleSceneSwitch", "method": "LoadConfigured" } ] } ] } ] }
] })";

// The hero keeps the id "player" from the first scene, so find_by_scene_id("player") works on both
// sides of the switch. He starts at x = 4 and faces the other way, which gives the main test a
// known point to measure his walk from. There is no button here, so a later click cannot change
// the scene again.
constexpr const char* kSecondScene = R"({ "objects": [
  { "id": "ground", "name": "Ground", "position": [0, -1, -0.98], "scale": [60, 2, 3],
    "components": [ { "type": "BoxCollider" } ] },
  { "id": "player", "name": "Player", "tag": "Player", "layer": 8, "position": [4, 0, -0.98], "rotation": [0, -90, 0],
    "components": [
      { "type": "CharacterCapsule", "height": 1.39, "radius": 0.14, "center": [0, 0.74, 0] },
      { "type": "Animator", "controller": "asset:animators/player.controller.json", "applyRootMotion": true },
      { "type": "PlayerMovement", "Player": "#player/Animator" },
      { "type": "Graviti", "CC": "#player/CharacterCapsule", "player": "#player/Animator" } ] }
] })";

// Replaces what the file held. The stream is flushed and closed when the function returns, so a
// caller can load or replay the file straight away.
void write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

// Copies the whole stream buffer, so white space and line ends survive for the text searches in
// the tests. A file that cannot be opened gives an empty string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a player did, frame by frame: fed before that frame runs.
struct Fed {
    // Counted from 0 and compared with the loop counter in record(), so an entry at or past the
    // frame count is never fed.
    int frame;
    // The kind decides which of the next two fields counts: keys read `key`, the two sticks read
    // `value`, and the pointer kinds read neither because record() presses at the centre of the
    // screen.
    enum Kind { KeyDown, KeyUp, Joystick, PadStick, PointerDown, PointerUp } kind;
    const char* key = "";
    float value = 0;
};

// Gives each test two scene files in a folder of its own. record() leaves where the run ended in
// ended_scene and ended_x, and the test compares these with the file and with what replay()
// reports.
class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        register_all_components();
        install_scenario_hooks();
        set_content_root(AFUS_CONTENT_DIR);
        set_prefs_path("");
        // Prefs are shared by the whole process and end up in the recording, so values left by an
        // earlier test would otherwise be carried into this one's file.
        for (const std::string& key : prefs().keys()) prefs().delete_key(key);
        // The process id keeps test processes running at the same time out of each other's
        // folders; remove_all clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("afus-recording-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        first = (dir / "first.scene.json").string();
        second = (dir / "second.scene.json").string();
        std::string text = kFirstScene;
        // Points the switch at the second file by its full path. The 6 is the length of the
        // placeholder, which must be present in the text: replace() throws when find() comes back
        // with npos.
        text.replace(text.find("@NEXT@"), 6, second);
        write_text(first, text);
        write_text(second, kSecondScene);
    }
    void TearDown() override {
        // record() sets a process-wide override and does not undo it, so it is cleared here, even
        // after a test that stopped early.
        set_reachability_override(std::nullopt);
        fs::remove_all(dir);
    }

    // Plays `script` for `frames` frames as the window would (feeding the
    // world and the recorder alike) and writes the recording.
    void record(const std::vector<Fed>& script, int frames, const std::string& path) {
        World world;
        world.system<InputSystem>().set_screen_size(kScenarioScreen);
        world.system<UiSystem>().set_screen_size(kScenarioScreen);
        set_reachability_override(Reachability::ReachableViaLocalAreaNetwork);
        SessionRecorder recorder(path, kScenarioScreen);
        // A failed ASSERT in this helper returns from record() only, not from the test. The caller
        // notices because ended_scene is then still empty.
        ASSERT_EQ(recorder.check_writable(), "");
        RecordingStart start;
        recorder.start(start);
        ASSERT_EQ(world.system<SceneManager>().load_now(first), "");
        recorder.set_scene(first);
        start_x = world.find_by_scene_id("player")->transform().position().x;
        InputSystem& input = world.system<InputSystem>();
        // The first scene's button is anchored at the middle of the screen and is 200 by 200, so a
        // press at this point lands on it.
        const Vec2 centre = kScenarioScreen * 0.5f;
        for (int f = 0; f < frames; ++f) {
            // The whole script is scanned on each frame, so entries need not be sorted by frame;
            // those that share a frame are fed in the order they are listed.
            for (const Fed& e : script) {
                if (e.frame != f) continue;
                switch (e.kind) {
                    case Fed::KeyDown:
                    case Fed::KeyUp:
                        input.feed_key(e.key, e.kind == Fed::KeyDown);
                        recorder.key(e.key, e.kind == Fed::KeyDown);
                        break;
                    case Fed::Joystick:
                        // The on-screen joystick: the recorder does not hear of it, it reads the axis.
                        input.set_on_screen_axis("Horizontal", e.value);
                        break;
                    case Fed::PadStick:
                        input.feed_gamepad_axis(GamepadAxis::LeftX, e.value);
                        recorder.gamepad_axis(static_cast<int>(GamepadAxis::LeftX), e.value);
                        break;
                    case Fed::PointerDown:
                    case Fed::PointerUp:
                        input.feed_mouse_button(0, e.kind == Fed::PointerDown, centre);
                        // The recorder is told the size of the screen the point was measured on.
                        // Here it equals the scenario's own, so the point is stored unscaled.
                        recorder.pointer(centre, e.kind == Fed::PointerDown, kScenarioScreen);
                        break;
                }
            }
            world.step_frame(start.dt);
            // Must follow step_frame: this is the one call in the loop that shows the recorder the
            // world, and so its only chance to pick up the joystick axis for the frame.
            recorder.frame_ran(world);
        }
        // Taken before the world is destroyed at the end of this function; the test has no other
        // view of the final state.
        ended_scene = world.system<SceneManager>().active_scene_name();
        ended_x = world.find_by_scene_id("player")->transform().position().x;
        std::string err;
        ASSERT_TRUE(recorder.write(world, err)) << err;
    }

    // Returns the runner's code, 0 when the scenario passes and 1 when an expectation fails, and
    // replaces `report` with its output so that a failed check can print it.
    int replay(const std::string& path, std::string& report) {
        std::ostringstream out;
        const int code = run_scenario({path, "", false}, out);
        report = out.str();
        return code;
    }

    LogCapture log;
    fs::path dir;
    std::string first, second, ended_scene;
    float start_x = 0, ended_x = 0;
};

// The script walks with D for 50 frames, pushes the on-screen joystick, taps Space, then clicks
// the button at frame 140. From frame 170 on the input goes to the second scene: A, then the pad's
// stick to the left. The 20 frames after the stick is centred are recorded too.
TEST_F(Recording, AScriptedRunAcrossTwoScenesReplaysToWhereItEnded) {
    prefs().set_int("RecordedLevel", 3);
    const std::vector<Fed> script = {
        {10, Fed::KeyDown, "D"},       {60, Fed::KeyUp, "D"},       {61, Fed::Joystick, "", 0.7f},
        {90, Fed::Joystick, "", 0.0f}, {95, Fed::KeyDown, "Space"}, {97, Fed::KeyUp, "Space"},
        {140, Fed::PointerDown},       {142, Fed::PointerUp},       {170, Fed::KeyDown, "A"},
        {200, Fed::KeyUp, "A"},        {205, Fed::PadStick, "", -0.9f}, {240, Fed::PadStick, "", 0.0f},
    };
    const std::string path = (dir / "run.scenario.json").string();
    record(script, 260, path);
    ASSERT_EQ(ended_scene, "second");
    // He starts this scene at x = 4, so he must end below 3.7.
    EXPECT_LT(ended_x, 4.0f - 0.3f) << "the hero should have walked left in the second scene";

    const std::string text = read_text(path);
    Json file;
    ASSERT_EQ(parse_json_text(text, file), "") << text;
    EXPECT_EQ(file["scene"], first);
    EXPECT_EQ(file["seed"], 12345);
    EXPECT_EQ(file["reachable"], true);
    EXPECT_EQ(file["ads"], "fill");
    EXPECT_EQ(file["prefs"]["RecordedLevel"]["int"], 3);
    // 0.7f is stored as about 0.699999988 and written with a double's digits, so only the leading
    // digits are searched for. The pad's -0.9f below becomes -0.89999997 in the same way.
    EXPECT_NE(text.find("{\"axis\":{\"Horizontal\":0.69999998"), std::string::npos) << text;
    EXPECT_NE(text.find("{\"pointer_down\":[640.0,360.0]}"), std::string::npos) << text;
    EXPECT_NE(text.find("{\"axis\":{\"gamepad.LeftX\":-0.89999997"), std::string::npos) << text;
    const Json& steps = file["steps"];
    // Stops the test before size() - 2, which is unsigned and would wrap round on a shorter list.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2]["expect"]["scene"], "second");
    // The last step holds a pair, the object's reference and then its coordinates, so at[1][0] is
    // x.
    const Json& at = steps.back()["expect"]["position"];
    EXPECT_EQ(at[0], "#player");
    EXPECT_NEAR(at[1][0].get<double>(), ended_x, 1e-6);

    std::string report;
    EXPECT_EQ(replay(path, report), 0) << report;

    // The expectation is the run's own: a player one step further is a failure.
    Json moved = file;
    // Half a unit is more than the runner tolerates. Only the copy is changed.
    moved["steps"].back()["expect"]["position"][1][0] = ended_x + 0.5;
    const std::string moved_path = (dir / "moved.scenario.json").string();
    write_text(moved_path, moved.dump());
    EXPECT_EQ(replay(moved_path, report), 1) << report;
}

TEST_F(Recording, AFocusLossLetsGoOfEverythingHeld) {
    SessionRecorder recorder((dir / "r.json").string(), kScenarioScreen);
    recorder.start({});
    recorder.key("D", true);
    recorder.key("D", true);  // a second press of a held key changes nothing
    recorder.gamepad_button(2, true);
    // The scenario screen is 1280 wide and this window 2560, so (100, 50) is stored as (50, 25).
    recorder.pointer({100, 50}, true, {2560, 1440});  // a high-density window: halved
    recorder.gamepad_axis(1, 0.5f);
    World world;
    recorder.frame_ran(world);
    // Nothing is passed in: the recorder itself remembers what is down. It writes a release for
    // each held input, the pointer's at its last position and the axis as a return to 0.
    recorder.release_all();
    recorder.frame_ran(world);
    const Json steps = recorder.scenario(world)["steps"];
    const Json want = Json::parse(R"([{"key_down": "D"}, {"gamepad_down": 2}, {"pointer_down": [50.0, 25.0]},
                                      {"axis": {"gamepad.LeftY": 0.5}}, {"run": 1},
                                      {"key_up": "D"}, {"gamepad_up": 2}, {"pointer_up": [50.0, 25.0]},
                                      {"axis": {"gamepad.LeftY": 0.0}}, {"run": 1}])");
    // Steps may follow the expected ones, so only the beginning of the list is compared; the size
    // check keeps the loop's indexes in range.
    ASSERT_GE(steps.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(steps[i], want[i]) << "step " << i;
}

TEST_F(Recording, APathThatCannotBeWrittenIsRefusedAtOnce) {
    const std::string folder = dir.string();
    // Each row pairs a path with a fragment of the reason expected for it. /dev/null is there
    // because it accepts writes yet keeps nothing, so a recording sent to it would be lost.
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {folder + "/no/such/folder/run.json", "cannot create a file in"},
        {folder, "is a folder"},
        {"", "no file named"},
        {"/dev/null", "not a regular file"},
    };
    for (const auto& c : cases) {
        const std::string why = SessionRecorder(c.path, kScenarioScreen).check_writable();
        EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
    }
    // A good path passes and leaves nothing behind.
    const std::string good = folder + "/good.json";
    EXPECT_EQ(SessionRecorder(good, kScenarioScreen).check_writable(), "");
    EXPECT_FALSE(fs::exists(good));
    EXPECT_FALSE(fs::exists(scratch_path_for(good)));
}

}  // namespace
}  // namespace afus
