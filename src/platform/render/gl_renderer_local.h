// The OpenGL backend of RenderSystem: GPU objects, shaders and the passes.
// Private to the render module (epoxy types appear here).
//
// Index: shader sources, GPU objects, FrameScene, GpuRenderer.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/render_system.h"
#include "platform/render/texture_images_local.h"
#include "platform/render/ui_geometry_local.h"

namespace afus {

class Camera;
class Light;
class LineRenderer;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Material;

namespace gl {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kBlitVertex;
extern const char* const kBlitFragment;
}  // namespace gl

// ---------------------------------------------------------------- GPU objects
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
    std::uint64_t revision = 0;
    std::uint64_t last_used_frame = 0;
    Vec3 centre;        // local bounding sphere, for culling
    float radius = 0;
};

struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::uint64_t revision = 0;
};

struct LitProgram {
    GLuint id = 0;
    GLint model, view_proj, normal_matrix, main_st, detail_st, shadow_matrix;
    GLint color, emission, main_tex, detail_tex, detail_on, lit;
    GLint ambient_sky, ambient_ground, sun_dir, sun_color, shadow_on, shadow_map, shadow_texel;
    GLint point_count, point_pos, point_color, camera_pos, fog_color, fog_range;
};

struct SpriteProgram {
    GLuint id = 0;
    GLint view_proj, texture, alpha_only, uv_scale;
};

// The frame's drawable components, gathered once for every camera.
struct FrameScene {
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<Light*> point_lights;
    Light* sun = nullptr;  // the brightest directional light
};

// ---------------------------------------------------------------- GpuRenderer
class GpuRenderer {
public:
    // With the context current; null and the reason when it is unusable.
    static std::unique_ptr<GpuRenderer> create(std::string& error);
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    std::string description() const;

    void begin_frame(World& world);
    void draw_camera(Camera& camera, RenderTexture& target, const RenderEnvironment& env, double time,
                     RenderStats& stats);
    void blit(RenderTexture& source, RenderTexture& destination);
    void present(RenderTexture& main_view, RenderSize output);
    void draw_ui(std::span<const UiDrawItem> items, RenderSize output, RenderStats& stats);
    void end_frame();

    bool read_output_pixels(RenderSize output, std::vector<std::uint8_t>& rgba);
    bool read_texture_pixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba);

private:
    GpuRenderer() = default;
    bool init(std::string& error);

    GpuMesh* mesh_for(Mesh& mesh);
    const GpuTexture& texture_for(const std::string& name);
    GpuTarget& target_for(RenderTexture& texture);
    void free_target(GpuTarget& t);
    void sync_glyph_atlas();
    void bind_texture_unit(int unit, GLuint texture, GLuint sampler);

    void shadow_pass(Camera& camera, const RenderEnvironment& env, float aspect, Mat4& shadow_matrix);
    void draw_mesh(MeshRenderer& renderer, const Material& material, const GpuMesh& mesh, double time);
    void apply_blend(const Material& material);
    void draw_sprites(const Mat4& view_proj, std::span<const SpriteVertex> vertices,
                      std::span<const SpriteBatch> batches, RenderStats& stats);
    void build_particles(Camera& camera);
    void build_lines(Camera& camera);

    std::string gl_version_;
    std::string gl_renderer_;
    bool es_ = false;

    LitProgram lit_;
    GLuint depth_program_ = 0;
    GLint depth_mvp_ = -1;
    SpriteProgram sprite_;
    GLuint blit_program_ = 0;
    GLint blit_texture_ = -1;

    GLuint sampler_repeat_ = 0, sampler_clamp_linear_ = 0, sampler_clamp_point_ = 0;
    GLuint empty_vao_ = 0;
    GLuint sprite_vao_ = 0, sprite_vbo_ = 0;
    std::size_t sprite_vbo_capacity_ = 0;

    GLuint shadow_fbo_ = 0, shadow_map_ = 0;
    int shadow_size_ = 0;

    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::string, GpuTexture> textures_;
    std::unordered_map<std::uint64_t, GpuTarget> targets_;
    GpuTexture white_;

    // Interface text: fonts, shaped runs and their atlas live with the GPU
    // because only drawing needs them.
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<ShapedTextCache> shaped_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<UiGeometry> ui_geometry_;
    GLuint atlas_texture_ = 0;
    int atlas_width_ = 0, atlas_height_ = 0;

    FrameScene scene_;
    std::vector<Component*> scratch_;
    struct Transparent {
        MeshRenderer* renderer;
        GpuMesh* mesh;
        float distance;
    };
    std::vector<Transparent> transparent_;
    std::vector<SpriteVertex> sprite_vertices_;
    std::vector<SpriteBatch> sprite_batches_;
    std::vector<Vec3> line_points_;
    RenderStats* stats_ = nullptr;
    bool shadows_on_ = false;  // the current camera's pass has a shadow map  // the frame's counters while a pass runs
    std::uint64_t frame_ = 0;
};

}  // namespace afus
