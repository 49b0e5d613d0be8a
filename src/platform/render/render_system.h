// RenderSystem: the world's rendering phase.
//
// Each frame (phase 8 of the frame loop) it draws every enabled camera into
// its target, lower depth first, runs the cameras' final-image effects,
// draws the pictures it is handed (videos) into the main view or their
// render textures, shows the main view scaled to the output (the window),
// and draws the interface on top at the output's own resolution.
//
// Two depths, as the rest of the engine: without a GPU (tests, scenarios,
// headless runs) the phase still walks the cameras and calls their image
// effects, so game state behaves the same; with one attached (the window
// front end attaches it once its OpenGL context is current) it also draws.
//
// Index: RenderEnvironment, RenderStats, PictureDrawItem, RenderSystem
//        (output and quality, render textures, GPU, pictures, interface, pixels).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_texture.h"
#include "platform/ui/ui_draw.h"

namespace afus {

class Camera;
class GpuRenderer;

// Light that reaches everything, and distance fog.
struct RenderEnvironment {
    Color ambient_sky{0.52f, 0.56f, 0.66f, 1};     // from above
    Color ambient_ground{0.30f, 0.27f, 0.24f, 1};  // from below
    Color fog_color{0.56f, 0.71f, 0.86f, 1};
    float fog_start = 30;   // metres from the camera; fog_end <= fog_start turns fog off
    float fog_end = 120;
    float shadow_distance = 30;  // metres in front of the camera that shadows cover
    int shadow_map_size = 1024;  // pixels; 0 turns shadows off
};

// What the last frame drew (zeros without a GPU, except cameras and effects).
struct RenderStats {
    int cameras = 0;
    int image_effects = 0;
    int draw_calls = 0;  // every GPU draw: shadow map, scene (one per instanced batch), sprites, pictures, interface
    int triangles = 0;   // over the same draws, shadow map included
    int particles = 0;
    int ui_items = 0;
    int pictures = 0;              // pictures drawn (each also one draw call)
    int picture_uploads = 0;       // of those, the ones whose pixels went to the GPU this frame
    long long picture_upload_bytes = 0;
};

// The interface to draw on top, in drawing order (screen pixels, origin bottom-left).
using UiItemSource = std::function<void(World&, Vec2 screen_size, std::vector<UiDrawItem>& out)>;

// A picture to draw this frame (a video's frame), RGBA rows from the top.
// The renderer keeps one texture per key and uploads the pixels only when
// the serial differs from the one it uploaded last.
struct PictureDrawItem {
    std::uint64_t key = 0;     // stable per producer (a player's handle)
    std::uint64_t serial = 0;  // changes whenever the pixels do
    int width = 0, height = 0;
    const std::uint8_t* rgba = nullptr;  // width * height * 4 bytes, valid during render()
    std::string_view target_texture;     // a render texture's name; empty: the main view
};
// Fills `out` (cleared by the caller, its capacity kept) with this frame's pictures.
using PictureSource = std::function<void(World&, std::vector<PictureDrawItem>& out)>;

class RenderSystem : public WorldSystem {
public:
    static constexpr int frame_order = system_order::render;
    static constexpr std::string_view kMainViewTexture = "MainView";

    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void render(World& world) override;

    // ---------------------------------------------------------------- output and quality
    // The output's size in pixels (the window's drawable size); also the
    // interface's screen size. 1280 x 720 until told.
    void set_output_size(RenderSize size);
    RenderSize output_size() const { return output_size_; }
    // Resizes the main view to the level's size (release, resize, create);
    // a number outside 0..5 keeps the size. Level 3 (1024 x 512) at start.
    void set_quality_level(int level);
    int quality_level() const { return quality_level_; }

    // The world's light and fog; a scene's Atmosphere (atmosphere.h) takes
    // the place of its light and fog while it is there.
    RenderEnvironment& environment() { return environment_; }
    // What the last frame drew with: the environment with the scene's atmosphere.
    const RenderEnvironment& frame_environment() const { return frame_environment_; }

    // ---------------------------------------------------------------- render textures
    // The texture cameras without a target draw into and the window shows.
    RenderTexture& main_view() { return *main_view_; }
    // A named texture, made on first use (1024 x 512, created).
    RenderTexture& render_texture(std::string_view name);
    RenderTexture* find_render_texture(std::string_view name) const;

    // ---------------------------------------------------------------- GPU
    // Starts drawing with the OpenGL (3.3 core or ES 3.0) context current on
    // this thread. False, with the reason, when it cannot.
    bool attach_gpu(std::string& error);
    // Where linked GPU programs are kept between runs, so later starts skip
    // compiling them (when the driver can hand them out); read by attach_gpu.
    // The user's cache folder until told ($AFUS_CACHE_DIR, $XDG_CACHE_HOME
    // or ~/.cache, then afus/gl-programs); "" keeps nothing.
    void set_program_cache_folder(std::string folder) { program_cache_folder_ = std::move(folder); }
    const std::string& program_cache_folder() const { return program_cache_folder_; }
    // Frees every GPU object; call while the context is still current.
    void detach_gpu();
    bool has_gpu() const { return static_cast<bool>(gpu_); }
    // "llvmpipe (LLVM 15.0.6, 256 bits) | 4.5 (Core Profile) Mesa 22.3.6"; empty without a GPU.
    std::string gpu_description() const;
    // The output image as drawn by the last frame, RGBA, rows from the top.
    bool read_output_pixels(std::vector<std::uint8_t>& rgba, RenderSize& size);
    // A render texture's image, RGBA, rows from the top.
    bool read_render_texture_pixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba);

    // ---------------------------------------------------------------- pictures
    // Where pictures come from (the app hands over the video players'), so
    // that this module knows nothing of video. Each is drawn after the
    // cameras and before the interface, fitted inside its target with its
    // aspect ratio kept and the rest black; the main view is fitted by the
    // output's shape, since that is how it is shown.
    void set_picture_source(PictureSource source) { picture_source_ = std::move(source); }

    // ---------------------------------------------------------------- interface
    // Where the interface comes from (the interface module's list when it is
    // linked in, else nothing).
    void set_ui_source(UiItemSource source) { ui_source_ = std::move(source); }
    // Drawn after the interface, then cleared each frame: on-screen messages
    // of the engine itself (a playtest build shows bad data this way).
    std::vector<UiDrawItem>& overlay_items() { return overlay_; }

    const RenderStats& stats() const { return stats_; }

private:
    // ---- the frame's steps
    void gather_cameras(World& world);  // enabled cameras, lower depth first
    void gather_environment(World& world);  // the world's environment with the scene's atmosphere
    void draw_camera(World& world, Camera& camera);
    void draw_pictures(World& world);
    void draw_interface(World& world);
    void run_image_effects(RenderTexture& drawn, RenderTexture& target);
    RenderTexture& effect_image(RenderSize size, const RenderTexture* not_this);

    World& world_;
    RenderSize output_size_{1280, 720};
    int quality_level_ = kDefaultQualityLevel;
    RenderEnvironment environment_;
    RenderEnvironment frame_environment_;
    std::vector<std::unique_ptr<RenderTexture>> named_textures_;
    RenderTexture* main_view_ = nullptr;
    std::string program_cache_folder_;
    std::unique_ptr<GpuRenderer> gpu_;
    PictureSource picture_source_;
    std::vector<PictureDrawItem> pictures_;
    UiItemSource ui_source_;
    std::vector<UiDrawItem> ui_items_;
    std::vector<UiDrawItem> overlay_;
    std::vector<Component*> scratch_components_;
    std::vector<Camera*> cameras_;
    std::vector<std::unique_ptr<RenderTexture>> effect_images_;  // intermediate images for effects
    RenderStats stats_;
};

}  // namespace afus
