// Render textures: images that cameras draw into.
//
// A RenderTexture holds the settings and the created/released state; the
// GPU side follows it (each change bumps revision(), and the renderer
// reallocates its storage before the next use). Released textures free their
// GPU memory at the start of the next frame the renderer draws, so release,
// resize and create in a row never hold both sizes at once.
//
// Cameras name their target texture; the world's RenderSystem holds every
// named texture (render_system.h), including the main view the window shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/render_quality.h"

namespace afus {

enum class TextureFilter { Bilinear, Point };
enum class TextureWrap { Clamp, Repeat };

struct RenderTextureSettings {
    int width = 1024;   // pixels, at least 1
    int height = 512;
    int depth_bits = 24;  // 0: no depth buffer (post effects' intermediate images)
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool operator==(const RenderTextureSettings&) const = default;
};

class RenderTexture {
public:
    explicit RenderTexture(RenderTextureSettings settings = {}, std::string name = {});
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    const std::string& name() const { return name_; }
    const RenderTextureSettings& settings() const { return settings_; }
    int width() const { return settings_.width; }
    int height() const { return settings_.height; }
    RenderSize size() const { return {settings_.width, settings_.height}; }

    // Sizes below 1 are logged and raised to 1. Changing the size of a
    // created texture reallocates it.
    void set_size(int width, int height);
    void set_filter(TextureFilter filter);
    void set_wrap(TextureWrap wrap);
    void set_depth_bits(int bits);

    // Created textures hold GPU storage (once a renderer draws). A camera
    // drawing into a released texture creates it again, as mainstream engines do.
    void create();
    void release();
    bool is_created() const { return created_; }

    std::uint64_t id() const { return id_; }  // unique for the process, never reused
    std::uint64_t revision() const { return revision_; }

private:
    std::string name_;
    RenderTextureSettings settings_;
    bool created_ = false;
    std::uint64_t id_;
    std::uint64_t revision_ = 1;
};

namespace detail {
// Ids of textures released or destroyed since the renderer last looked; the
// renderer frees their GPU storage. Main thread only.
std::vector<std::uint64_t>& released_render_texture_ids();
}  // namespace detail

}  // namespace afus
