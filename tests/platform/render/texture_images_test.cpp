// Built-in textures and PNG files as CPU images.
#include <gtest/gtest.h>
#include <unistd.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/core/content.h"
#include "platform/render/texture_images_local.h"

namespace afus {
namespace {

int channel(const CpuImage& img, int x, int y, int c) {
    return img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4 + c];
}

TEST(BuiltinTextures, EveryNameGivesALightTileThatRepeatsWithoutASeam) {
    for (const char* name : {"white", "checker", "grid", "water", "noise", "stripes"}) {
        auto img = make_builtin_texture(name);
        ASSERT_TRUE(img.has_value()) << name;
        long sum = 0;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) sum += channel(*img, x, y, 0);
        // Light, so the material's colour decides the surface's colour.
        EXPECT_GT(sum / (img->width * img->height), 150) << name;
        // The last column runs into the first as smoothly as neighbours do.
        if (std::string(name) == "water" || std::string(name) == "noise") {
            long seam = 0, inner = 0;
            for (int y = 0; y < img->height; ++y) {
                seam += std::abs(channel(*img, img->width - 1, y, 0) - channel(*img, 0, y, 0));
                inner += std::abs(channel(*img, 1, y, 0) - channel(*img, 0, y, 0));
            }
            EXPECT_LE(seam, inner * 3 + img->height * 2) << name;
        }
    }
    EXPECT_FALSE(make_builtin_texture("marble").has_value());
}

TEST(BuiltinTextures, ParticleIsASoftDot) {
    auto img = make_builtin_texture("particle");
    ASSERT_TRUE(img.has_value());
    EXPECT_GT(channel(*img, img->width / 2, img->height / 2, 3), 230);
    EXPECT_EQ(channel(*img, 0, 0, 3), 0);
}

// Background layers: one wide quad each, so the texture must be a skyline
// (solid at the foot, open sky at the top, an outline that varies) and must
// repeat along the layer without a step at the seam larger than its own.
TEST(BuiltinTextures, SkylinesAreSolidBelowClearAboveAndRepeatAlongTheLayer) {
    for (const char* name : {"hills", "peaks", "terraces", "trees", "ruins", "battlements", "colonnade"}) {
        SCOPED_TRACE(name);
        auto img = make_builtin_texture(name);
        ASSERT_TRUE(img.has_value());
        const int w = img->width, h = img->height;
        std::vector<int> solid(static_cast<std::size_t>(w));  // opaque texels in each column
        int foot = 0, sky = 0;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) solid[static_cast<std::size_t>(x)] += channel(*img, x, y, 3) > 127;
            foot += channel(*img, x, 0, 3) > 127;
            sky += channel(*img, x, h - 1, 3) < 16;
        }
        EXPECT_GE(foot, w * 9 / 10) << "the foot of the layer is solid";
        EXPECT_EQ(sky, w) << "the top row stays clear, so the tile above never shows";
        int lowest = h, highest = 0, inner_step = 0;
        for (int x = 0; x < w; ++x) {
            lowest = std::min(lowest, solid[static_cast<std::size_t>(x)]);
            highest = std::max(highest, solid[static_cast<std::size_t>(x)]);
            if (x > 0)
                inner_step = std::max(inner_step, std::abs(solid[static_cast<std::size_t>(x)] - solid[static_cast<std::size_t>(x - 1)]));
        }
        EXPECT_GE(highest - lowest, h / 8) << "an outline, not a flat band";
        EXPECT_LE(std::abs(solid.back() - solid.front()), inner_step) << "the seam is no step of its own";
        // Light, so the layer's colour decides its colour.
        EXPECT_GT(channel(*img, w / 2, 1, 0), 190);
    }
}

TEST(PngTextures, LoadBottomRowFirstAndNameMissingFiles) {
    const auto dir = std::filesystem::temp_directory_path() / ("afus_texture_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "textures");
    // Two rows: red on top, blue below, as the file lists them.
    const unsigned char pixels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    ASSERT_TRUE(stbi_write_png((dir / "textures" / "two.png").string().c_str(), 1, 2, 4, pixels, 4));
    set_content_root(dir.string());
    std::string error;
    auto img = load_png_asset("asset:textures/two.png", error);
    ASSERT_TRUE(img.has_value()) << error;
    EXPECT_EQ(channel(*img, 0, 0, 2), 255);  // row 0 is the bottom: blue
    EXPECT_EQ(channel(*img, 0, 1, 0), 255);  // the top: red
    EXPECT_FALSE(load_png_asset("textures/none.png", error).has_value());
    EXPECT_NE(error.find("textures/none.png"), std::string::npos) << error;
    set_content_root(AFUS_CONTENT_DIR);
    std::filesystem::remove_all(dir);
}

// Mipmap levels are made on the CPU: each level halves the size and each
// texel is the rounded mean of the texels it covers.
TEST(MipmapLevels, HalveTheSizeAndAverageTheTexelsTheyCover) {
    struct Case {
        int width, height;
        int out_width, out_height;
    };
    for (const Case c : {Case{4, 4, 2, 2}, Case{5, 3, 2, 1}, Case{1, 8, 1, 4}, Case{1, 1, 1, 1}}) {
        CpuImage img;
        img.width = c.width;
        img.height = c.height;
        img.rgba.assign(static_cast<std::size_t>(c.width * c.height) * 4, 200);
        const CpuImage half = half_size_image(img);
        EXPECT_EQ(half.width, c.out_width) << c.width << "x" << c.height;
        EXPECT_EQ(half.height, c.out_height) << c.width << "x" << c.height;
        EXPECT_EQ(half.rgba, std::vector<std::uint8_t>(static_cast<std::size_t>(c.out_width * c.out_height) * 4, 200))
            << "a flat image stays exactly flat (white stays 255)";
    }
    // Red 0, 1, 2, 3 in one 2 x 2 block: (6 + 2) / 4 = 2, rounded to nearest.
    CpuImage block;
    block.width = block.height = 2;
    block.rgba = {0, 0, 0, 255, 1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 255};
    const CpuImage one = half_size_image(block);
    ASSERT_EQ(one.rgba.size(), 4u);
    EXPECT_EQ(channel(one, 0, 0, 0), 2);
    EXPECT_EQ(channel(one, 0, 0, 3), 255);
    EXPECT_TRUE(half_size_image(CpuImage{}).empty());
}

}  // namespace
}  // namespace afus
