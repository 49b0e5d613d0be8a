// Pictures handed to the renderer (what videos show): fitted with black bars
// over the main view or into a named texture, right way up, and uploaded
// only when their serial changes.
#include <array>

#include "gl_fixture.h"

namespace afus::render_test {
namespace {

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 40; }

::testing::AssertionResult colour_at(const Picture& p, int x, int y, Rgb want) {
    const Rgb got = p.mean_around(x, y, 1);
    if (near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") got " << got.r << "," << got.g << ","
                                         << got.b << " want " << want.r << "," << want.g << "," << want.b;
}

class PictureTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A camera clearing to grey, so that the bars are told from the background.
        Object& cam = world_.create_object("Camera");
        Camera& c = cam.add_component<Camera>();
        c.background_color = Color{0.5f, 0.5f, 0.5f, 1};
    }

    // Hands `item_` to the renderer every frame.
    void install() {
        world_.system<RenderSystem>().set_picture_source(
            [this](World&, std::vector<PictureDrawItem>& out) {
                if (show_) out.push_back(item_);
            });
    }

    // 2 x 2, top row first: red green / blue white.
    std::array<std::uint8_t, 16> pixels_{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    PictureDrawItem item_{7, 1, 2, 2, pixels_.data(), {}};
    bool show_ = true;
};

TEST_F(PictureTest, FittedOverTheMainViewRightWayUpWithBlackBars) {
    AFUS_OPEN_WINDOW_OR_SKIP(320, 180);
    install();
    const Picture p = render();
    // A square in a 320 x 180 output: x 70..250, the sides black, not the camera's grey.
    EXPECT_TRUE(colour_at(p, 115, 135, kRed));
    EXPECT_TRUE(colour_at(p, 205, 135, kGreen));
    EXPECT_TRUE(colour_at(p, 115, 45, kBlue));
    EXPECT_TRUE(colour_at(p, 205, 45, kWhite));
    EXPECT_TRUE(colour_at(p, 30, 90, kBlack));
    EXPECT_TRUE(colour_at(p, 290, 90, kBlack));
    // Square as shown, though the main view it is drawn into is 2:1.
    EXPECT_TRUE(colour_at(p, 74, 135, kRed));
    EXPECT_TRUE(colour_at(p, 246, 45, kWhite));
    EXPECT_TRUE(colour_at(p, 66, 90, kBlack));
    EXPECT_EQ(world_.system<RenderSystem>().stats().pictures, 1);
}

TEST_F(PictureTest, NamedTargetTextureReceivesThePictureAndTheOutputKeepsTheCamera) {
    AFUS_OPEN_WINDOW_OR_SKIP(320, 180);
    item_.target_texture = "Screen";
    install();
    const Picture out = render();
    const RenderTexture* screen = world_.system<RenderSystem>().find_render_texture("Screen");
    ASSERT_NE(screen, nullptr);
    const Picture t = read_texture(*screen);
    // 1024 x 512: the square spans x 256..768.
    const int w = t.width, h = t.height;
    EXPECT_TRUE(colour_at(t, w / 2 - h / 4, h * 3 / 4, kRed));
    EXPECT_TRUE(colour_at(t, w / 2 + h / 4, h / 4, kWhite));
    EXPECT_TRUE(colour_at(t, w / 8, h / 2, kBlack));
    EXPECT_TRUE(colour_at(out, 160, 90, Rgb{128, 128, 128}));
}

TEST_F(PictureTest, UploadsOnlyWhenTheSerialChangesAndAResizeIsShown) {
    AFUS_OPEN_WINDOW_OR_SKIP(320, 180);
    install();
    const RenderStats& stats = world_.system<RenderSystem>().stats();
    render();
    EXPECT_EQ(stats.picture_uploads, 1);
    EXPECT_EQ(stats.picture_upload_bytes, 16);
    // Same serial, other pixels: the texture keeps the old ones.
    pixels_.fill(0);
    Picture p = render();
    EXPECT_EQ(stats.picture_uploads, 0);
    EXPECT_EQ(stats.pictures, 1);
    EXPECT_TRUE(colour_at(p, 115, 135, kRed));
    item_.serial = 2;
    p = render();
    EXPECT_EQ(stats.picture_uploads, 1);
    EXPECT_TRUE(colour_at(p, 115, 135, kBlack));
    // A wider picture (4 x 1, green) replaces the texture and fits the width.
    std::array<std::uint8_t, 16> wide{};
    for (std::size_t i = 0; i < wide.size(); i += 4) wide[i + 1] = wide[i + 3] = 255;
    item_ = {7, 3, 4, 1, wide.data(), {}};
    p = render();
    EXPECT_EQ(stats.picture_upload_bytes, 16);
    EXPECT_TRUE(colour_at(p, 160, 90, kGreen));
    EXPECT_TRUE(colour_at(p, 160, 30, kBlack));  // 320 x 80 band: black above and below
    // Hidden, then shown after its texture went idle: uploaded anew.
    show_ = false;
    render(130);
    EXPECT_EQ(stats.pictures, 0);
    show_ = true;
    p = render();
    EXPECT_EQ(stats.picture_uploads, 1);
    EXPECT_TRUE(colour_at(p, 160, 90, kGreen));
}

TEST_F(PictureTest, BadPicturesAreSkipped) {
    AFUS_OPEN_WINDOW_OR_SKIP(320, 180);
    install();
    for (PictureDrawItem bad : {PictureDrawItem{1, 1, 0, 2, pixels_.data(), {}},
                                PictureDrawItem{2, 1, 2, -1, pixels_.data(), {}},
                                PictureDrawItem{3, 1, 2, 2, nullptr, {}}}) {
        item_ = bad;
        const Picture p = render();
        EXPECT_EQ(world_.system<RenderSystem>().stats().pictures, 0) << bad.key;
        EXPECT_TRUE(colour_at(p, 160, 90, Rgb{128, 128, 128})) << bad.key;
    }
}

}  // namespace
}  // namespace afus::render_test
