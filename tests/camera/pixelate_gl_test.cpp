// The pixelating final image on the GPU: the screen shows the scene in square
// blocks of one colour, and a new side remakes the small image.
#include "camera/camera_effects.h"
#include "../platform/render/gl_fixture.h"

namespace afus::render_test {
namespace {

class PixelateGl : public GlTest {};

// Renders one unlit ball on a blue background at two sides in turn, then samples the picture block
// by block, counting blocks of a single colour and blocks that show the ball.
TEST_F(PixelateGl, TheViewShowsInBlocksOfTheChosenSide) {
    AFUS_OPEN_WINDOW_OR_SKIP(320, 320);
    register_component<PixelateCamera>();
    Object& cam = world_.create_object("Camera");
    cam.transform().set_position({0, 0, -5});
    Camera& camera = cam.add_component<Camera>();
    camera.is_main = true;
    camera.background_color = {0, 0, 0.5f, 1};
    Object& ball = world_.create_object("Ball");
    ball.transform().set_local_scale({3, 3, 3});
    auto& r = ball.add_component<MeshRenderer>();
    r.set_mesh_name("sphere");
    // Unlit, so the red that marks the ball below does not depend on any light.
    r.lit = false;
    r.set_color({1, 0.5f, 0, 1});
    auto& pixelate = cam.add_component<PixelateCamera>();
    pixelate.pixelResolution = 16;

    // Going from 16 to 8 on the same component makes the second pass check a change of side after
    // a picture has been drawn.
    for (int side : {16, 8}) {
        pixelate.pixelResolution = side;
        Picture p = render(2);
        ASSERT_EQ(p.width, 320);
        // 320 divides evenly by both sides, giving blocks of 20 and 40 pixels; a side that left a
        // remainder would shift the samples off the block grid.
        int block = 320 / side, uniform = 0, coloured = 0;
        for (int by = 0; by < side; ++by)
            for (int bx = 0; bx < side; ++bx) {
                Rgb first = p.at(bx * block + 1, by * block + 1);
                bool same = true;
                // Every third pixel, leaving out the block's outermost ones: 1, 4, 7, 10, 13 and
                // 16 for a block of 20.
                for (int y = 1; y < block - 1; y += 3)
                    for (int x = 1; x < block - 1; x += 3) {
                        Rgb c = p.at(bx * block + x, by * block + y);
                        same = same && c.r == first.r && c.g == first.g && c.b == first.b;
                    }
                uniform += same;
                // The background has no red and the ball has full red, so red alone tells them
                // apart.
                coloured += first.r > 100;
            }
        EXPECT_EQ(uniform, side * side) << side;
        // More than 32 of 256 blocks, or 8 of 64; without this an empty, evenly coloured screen
        // would pass the uniform count.
        EXPECT_GT(coloured, side * side / 8) << side;  // the ball, in blocks
        EXPECT_EQ(pixelate.currentResolution, side);
    }
}

}  // namespace
}  // namespace afus::render_test
