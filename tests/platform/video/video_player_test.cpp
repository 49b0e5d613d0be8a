// VideoPlayer in a headless World: the end-of-video event (once per end, with
// and without loop), clips that cannot play, the frame the end comes on,
// pause and speed; then, with decoding on, the pictures and the sound that
// follow the clock.
//
// The clips sit in a content folder of this test's own: a copy of the 1 s
// test clip (10 frames at 10 fps, frame i's red channel is 20 + 22 i), broken
// files made from it, and the intro cut in half.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/video/video.h"
#include "platform/video/video_picture.h"
#include "platform/video/video_player.h"

namespace afus {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClip = "video/test_clip.webm";
constexpr double kClipLength = 1.0;
constexpr int kClipFps = 10;

int test_frame_red(int index) { return 20 + 22 * index; }

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("afus-video-" + std::to_string(::getpid()));
        fs::create_directories(root / "video");
        const std::string clip = read_bytes(fs::path(AFUS_CONTENT_DIR) / kClip);
        ASSERT_GT(clip.size(), 1000u);
        write_bytes(root / kClip, clip);
        write_bytes(root / "video/garbage.webm", std::string(4096, '\x5a'));
        write_bytes(root / "video/truncated.webm", clip.substr(0, 200));
        write_bytes(root / "video/notes.txt", "not a video\n");
        const std::string intro = read_bytes(fs::path(AFUS_CONTENT_DIR) / "video/intro.webm");
        write_bytes(root / "video/intro_half.webm", intro.substr(0, intro.size() / 2));
        set_content_root(root.string());
    }
    void TearDown() override {
        set_video_decoding(false);
        world.clear();
        fs::remove_all(root);
    }

    // Made as a scene load makes it: fields first, then enabled (which plays).
    VideoPlayer& make_player(const std::string& clip, bool loop = false, float speed = 1.0f) {
        world.begin_batch();
        Object& o = world.create_object("Screen");
        auto& p = o.add_component<VideoPlayer>();
        p.clip = AssetRef{clip};
        p.loop = loop;
        p.playback_speed = speed;
        world.end_batch();
        p.loop_point_reached.add_listener([this, &p](const Value& v) {
            ++ends;
            end_frames.push_back(world.time().frame_count);
            EXPECT_EQ(v.kind(), Value::Kind::Component);
            EXPECT_EQ(v.as_handle(), p.handle());
        });
        return p;
    }
    void run_frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.step_frame(dt);
    }

    fs::path root;
    World world;
    int ends = 0;
    std::vector<std::uint64_t> end_frames;
};

// ---------------------------------------------------------------- the end-of-video event

TEST_F(VideoPlayerTest, EndEventFiresOnceAtTheEndWithoutLoopAndReplaysFromTheStart) {
    VideoPlayer& p = make_player(kClip);
    Object& shown_at_end = world.create_object("Caption");
    shown_at_end.set_active(false);
    p.loop_point_reached.bindings.push_back({Value::object(shown_at_end.handle()), "SetActive", Value::boolean(true)});
    EXPECT_NEAR(p.length(), kClipLength, 1e-6);
    ASSERT_TRUE(p.is_playing());

    run_frames(49);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(shown_at_end.active_self());
    EXPECT_NEAR(p.time(), 0.98, 1e-5);
    run_frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(shown_at_end.active_self());
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(p.time(), p.length());
    run_frames(100);
    EXPECT_EQ(ends, 1) << "a clip that has ended does not end again";

    // Played again from inside a frame (here: the listener of the first end of
    // a second round), it starts over and takes its whole length again.
    p.loop_point_reached.add_listener([&p](const Value&) {
        if (!p.is_playing()) p.play();
    });
    p.play();
    EXPECT_NEAR(p.time(), 0.0, 1e-9);
    run_frames(50);
    ASSERT_EQ(ends, 2);
    EXPECT_TRUE(p.is_playing()) << "the listener replayed it";
    run_frames(49);
    EXPECT_EQ(ends, 2);
    run_frames(1);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(end_frames[2] - end_frames[1], 50u);
}

TEST_F(VideoPlayerTest, EndEventFiresOnceAtEachLoopPoint) {
    VideoPlayer& p = make_player(kClip, /*loop=*/true);
    run_frames(150);
    EXPECT_EQ(end_frames, (std::vector<std::uint64_t>{50, 100, 150}));
    EXPECT_TRUE(p.is_playing());
    EXPECT_NEAR(p.time(), 0.0, 1e-4);
    run_frames(10);
    EXPECT_NEAR(p.time(), 0.2, 1e-4);

    // Looping switched off mid-lap: this lap is the last.
    p.set_looping(false);
    run_frames(40);
    EXPECT_EQ(ends, 4);
    EXPECT_FALSE(p.is_playing());
}

// ---------------------------------------------------------------- clips that cannot play

TEST_F(VideoPlayerTest, ClipThatCannotPlayLogsOneErrorAndEndsAtOnce) {
    const struct {
        const char* clip;
        const char* reason;
    } cases[] = {
        {"video/missing.webm", "no such file"},
        {"video/garbage.webm", "not a video file"},
        {"video/truncated.webm", ""},
        {"video/notes.txt", "not a video file"},
        {"", "no clip set"},
        {"../outside.webm", "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        ends = 0;
        end_frames.clear();
        LogCapture log;
        VideoPlayer& p = make_player(c.clip);
        run_frames(1);
        EXPECT_EQ(end_frames, (std::vector<std::uint64_t>{world.time().frame_count})) << "fires in the first frame";
        EXPECT_FALSE(p.is_playing());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find(std::string(c.clip).empty() ? "(no clip)" : c.clip), std::string::npos)
            << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << log.lines()[0].text;
        run_frames(5);
        EXPECT_EQ(ends, 1);

        // Played again: it ends again at once, without a second error line.
        p.play();
        run_frames(1);
        EXPECT_EQ(ends, 2);
        EXPECT_EQ(log.lines().size(), 1u);
        world.destroy(p.object());
        run_frames(1);
    }
}

TEST_F(VideoPlayerTest, ClipCutShortEndsWhereItsPicturesEnd) {
    // The 4 s intro cut in half: its header still says 4 s, its pictures stop
    // near 2 s, and the end comes with them.
    LogCapture log;
    VideoPlayer& p = make_player("video/intro_half.webm");
    ASSERT_TRUE(p.is_playing());
    EXPECT_GT(p.length(), 1.0);
    EXPECT_LT(p.length(), 3.0);
    const auto frames = static_cast<int>(std::ceil(p.length() / 0.02 - 1e-3));
    run_frames(frames + 10);
    ASSERT_EQ(end_frames.size(), 1u);
    EXPECT_EQ(end_frames[0], static_cast<std::uint64_t>(frames));
    EXPECT_TRUE(log.lines().empty());
}

// ---------------------------------------------------------------- the clock

TEST_F(VideoPlayerTest, HeadlessRunEndsOnTheFrameTheClockReachesTheLength) {
    const struct {
        float dt;
        float speed;
        float time_scale;
        std::uint64_t end_frame;
    } cases[] = {
        {0.02f, 1.0f, 1.0f, 50},
        {1.0f / 60.0f, 1.0f, 1.0f, 60},
        {0.0166667f, 1.0f, 1.0f, 60},  // the scenarios' default frame time
        {0.02f, 2.0f, 1.0f, 25},       // twice as fast: half the frames
        {0.02f, 0.5f, 1.0f, 100},
        {0.02f, 1.0f, 0.0f, 50},       // real time: a paused game does not hold the video
        {0.02f, 1.0f, 3.0f, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dt " << c.dt << " speed " << c.speed << " time scale " << c.time_scale);
        world.clear();
        end_frames.clear();
        world.time().time_scale = c.time_scale;
        const std::uint64_t start = world.time().frame_count;
        VideoPlayer& p = make_player(kClip, false, c.speed);
        run_frames(static_cast<int>(c.end_frame) + 20, c.dt);
        ASSERT_EQ(end_frames.size(), 1u);
        EXPECT_EQ(end_frames[0] - start, c.end_frame);
        EXPECT_TRUE(p.picture().empty()) << "no pictures are decoded while decoding is off";
    }
}

TEST_F(VideoPlayerTest, PauseKeepsTheTimeAndDelaysTheEndByThePause) {
    VideoPlayer& p = make_player(kClip);
    run_frames(20);
    p.pause();
    EXPECT_TRUE(p.is_paused());
    EXPECT_FALSE(p.is_playing());
    const double paused_at = p.time();
    EXPECT_NEAR(paused_at, 0.4, 1e-5);
    run_frames(30);
    EXPECT_EQ(p.time(), paused_at);
    EXPECT_EQ(ends, 0);
    p.play();
    EXPECT_EQ(p.time(), paused_at) << "Play after Pause resumes";
    run_frames(29);
    EXPECT_EQ(ends, 0);
    run_frames(1);
    EXPECT_EQ(end_frames, (std::vector<std::uint64_t>{80}));

    // Stop goes back to the start, and nothing ends while stopped.
    p.play();
    run_frames(10);
    p.stop();
    EXPECT_EQ(p.time(), 0.0);
    run_frames(100);
    EXPECT_EQ(ends, 1);
}

// ---------------------------------------------------------------- with decoding

TEST_F(VideoPlayerTest, PicturesFollowTheClockAcrossLoops) {
    set_video_decoding(true);
    VideoPlayer& p = make_player(kClip, /*loop=*/true);
    p.audio_output = VideoAudioOutput::None;
    p.target_texture = "ScreenTexture";
    std::uint64_t last_serial = 0;
    // Frames of 0.02 s: check a picture in the middle of every other test frame,
    // through the loop point and into the second lap.
    for (int step = 1; step <= 75; ++step) {
        run_frames(1);
        if (step % 5 != 3) continue;
        ASSERT_TRUE(p.sync_picture());
        const VideoPicture& pic = p.picture();
        ASSERT_EQ(pic.width, 160);
        ASSERT_EQ(pic.height, 90);
        ASSERT_EQ(pic.rgba.size(), 160u * 90u * 4u);
        const int expected = static_cast<int>(std::floor(p.time() * kClipFps + 1e-6)) % kClipFps;
        SCOPED_TRACE(::testing::Message() << "time " << p.time() << " frame " << expected);
        EXPECT_NEAR(pic.rgba[(45 * 160 + 80) * 4], test_frame_red(expected), 8);
        EXPECT_EQ(pic.rgba[3], 255);
        EXPECT_GT(pic.serial, last_serial);
        last_serial = pic.serial;
    }
    EXPECT_EQ(ends, 1);

    std::vector<VideoOutput> outputs;
    collect_video_outputs(world, outputs);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].player, &p);
    EXPECT_EQ(outputs[0].picture, &p.picture());
    EXPECT_EQ(outputs[0].target_texture, "ScreenTexture");

    p.set_enabled(false);
    collect_video_outputs(world, outputs);
    EXPECT_TRUE(outputs.empty()) << "a disabled player shows nothing";
    // The decoder thread goes with its player.
    world.destroy(p.object());
    run_frames(2);
}

TEST_F(VideoPlayerTest, SoundStaysWithThePictureClockThroughPauseSpeedAndLoop) {
    set_video_decoding(true);
    VideoPlayer& p = make_player(kClip, /*loop=*/true);
    ASSERT_TRUE(p.sync_picture());  // the sound track is decoded before the first picture
    run_frames(1);
    ASSERT_GE(p.sound_time(), 0.0) << "the sound plays";
    // The headless mixer moves at the end of each frame, so between frames
    // the sound may lead by up to one frame of clip time, never more.
    const auto tied = [&](const char* when) {
        EXPECT_NEAR(p.sound_time(), p.time(), 0.02 * p.playback_speed + 0.002) << when;
    };
    run_frames(10);
    tied("playing");
    p.pause();
    run_frames(10);
    tied("paused");
    EXPECT_NEAR(p.time(), 0.22, 1e-5);
    p.play();
    p.playback_speed = 2.0f;
    for (int i = 0; i < 10; ++i) {
        run_frames(1);
        tied("at speed 2");
    }
    EXPECT_NEAR(p.time(), 0.62, 1e-5);
    run_frames(12);  // past the loop point
    ASSERT_EQ(ends, 1);
    tied("after the loop point");
    p.stop();
    run_frames(1);
    EXPECT_LT(p.sound_time(), 0.0) << "Stop silences it";
}

}  // namespace
}  // namespace afus
