// The video sample drawn offscreen with decoding on, through the app's
// picture source: the intro fills the main view over the camera's black
// background, or lands in the render texture a player names.
#include "app/video_glue.h"
#include "gl_fixture.h"
#include "platform/core/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "platform/video/video.h"
#include "platform/video/video_player.h"

namespace afus::render_test {
namespace {

class VideoSampleTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        register_ui_components();
        register_video_components();
        set_content_root(AFUS_CONTENT_DIR);
        set_video_decoding(true);
        install_video_picture_source(world_, PictureSync::Exact);
        ASSERT_EQ(world_.system<SceneManager>().load_now("scenes/samples/video.scene.json"), "");
        std::vector<Component*> found;
        world_.find_all_of_type(VideoPlayer::static_type(), found);
        ASSERT_EQ(found.size(), 1u);
        player_ = static_cast<VideoPlayer*>(found.front());
    }
    void TearDown() override {
        GlTest::TearDown();
        set_video_decoding(false);
    }

    // Two seconds of frames; each one waits for its picture.
    Picture play_two_seconds() { return render(120); }

    VideoPlayer* player_ = nullptr;
};

// The intro's sky at two seconds is blue to purple; the camera clears to black.
bool is_intro_sky(Rgb c) { return c.b > 60 && c.b > c.g + 20 && brightness(c) > 25; }

TEST_F(VideoSampleTest, CentreOfTheOutputShowsTheVideoAtTwoSeconds) {
    AFUS_OPEN_WINDOW_OR_SKIP(640, 360);
    const Picture p = play_two_seconds();
    ASSERT_TRUE(player_->is_playing());
    EXPECT_NEAR(player_->time(), 2.0, 0.05);
    const Rgb centre = p.mean_around(320, 180);
    EXPECT_TRUE(is_intro_sky(centre)) << centre.r << "," << centre.g << "," << centre.b;
    const RenderStats& stats = world_.system<RenderSystem>().stats();
    EXPECT_EQ(stats.pictures, 1);
    EXPECT_EQ(stats.picture_upload_bytes, stats.picture_uploads * 640LL * 360 * 4);
}

TEST_F(VideoSampleTest, NamedTargetTextureReceivesThePicture) {
    AFUS_OPEN_WINDOW_OR_SKIP(640, 360);
    player_->target_texture = "IntroScreen";
    const Picture out = play_two_seconds();
    const RenderTexture* screen = world_.system<RenderSystem>().find_render_texture("IntroScreen");
    ASSERT_NE(screen, nullptr);
    const Picture t = read_texture(*screen);
    const Rgb centre = t.mean_around(t.width / 2, t.height / 2);
    EXPECT_TRUE(is_intro_sky(centre)) << centre.r << "," << centre.g << "," << centre.b;
    // The main view keeps the camera's black.
    EXPECT_LT(brightness(out.mean_around(320, 180)), 8);
}

}  // namespace
}  // namespace afus::render_test
