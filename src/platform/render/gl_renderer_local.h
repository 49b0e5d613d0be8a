// The OpenGL backend of RenderSystem: GPU objects, shaders and the passes.
// Private to the render module (epoxy types appear here).
//
// Files: gl_resources.cpp (creation, programs, caches of meshes, textures
// and targets), gl_scene_pass.cpp (the frame's meshes: shadow and camera
// passes, instanced batches), gl_renderer.cpp (particles, lines, pictures,
// interface, copies and output), gl_shaders.cpp (sources), gl_program_cache.cpp.
//
// Index: shader sources, GPU objects, lit programs and instances,
//        FrameScene, GpuRenderer.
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
class ProgramBinaryCache;

namespace gl {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kBlitVertex;
extern const char* const kBlitFragment;
extern const char* const kPictureVertex;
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

// A picture's texture, kept per PictureDrawItem::key while it is drawn.
struct GpuPicture {
    GLuint id = 0;
    int width = 0, height = 0;
    std::uint64_t serial = 0;  // of the pixels uploaded last
    std::uint64_t last_used_frame = 0;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::uint64_t revision = 0;
};

// Features compiled into a lit program (#defines in front of its source);
// a program exists only for the combinations materials use.
enum LitVariant : unsigned {
    kLitMainTexture = 1u << 0,    // "AFUS_MAIN_TEXTURE": else the colour alone (white texture)
    kLitDetailTexture = 1u << 1,  // "AFUS_DETAIL_TEXTURE"
    kLitLighting = 1u << 2,       // "AFUS_LIT": else colour and texture only
    kLitShadows = 1u << 3,        // "AFUS_SHADOWS": samples the sun's shadow map
    kLitPointLights = 1u << 4,    // "AFUS_POINT_LIGHTS"
    kLitFog = 1u << 5,            // "AFUS_FOG"
    kLitVariantCount = 1u << 6,
};

struct LitProgram {
    GLuint id = 0;
    bool failed = false;     // compiling it failed once (logged); not tried again
    std::uint64_t pass = 0;  // the camera pass whose uniforms it holds
    GLint view_proj, shadow_matrix, main_tex, detail_tex;
    GLint ambient_sky, ambient_ground, sun_dir, sun_color, shadow_map, shadow_texel;
    GLint point_count, point_pos, point_color, camera_pos, fog_color, fog_range;
};

// Per-instance vertex attributes of a mesh draw (after position, normal, uv).
inline constexpr GLuint kInstanceModel = 3;     // four columns
inline constexpr GLuint kInstanceNormal = 7;    // three columns
inline constexpr GLuint kInstanceColor = 10;
inline constexpr GLuint kInstanceEmission = 11;
inline constexpr GLuint kInstanceMainSt = 12;
inline constexpr GLuint kInstanceDetailSt = 13;

// One renderer as one instance: the lit pass's data, column-major. The
// shadow pass fills `model` with light view-projection x model alone.
struct MeshInstance {
    float model[16];
    float normal[12];  // three columns of four, the fourth unused
    float color[4];
    float emission[4];  // rgb, the fourth unused
    float main_st[4];   // scale xy, offset zw
    float detail_st[4];
};

// A visible renderer in a pass, sortable into batches.
struct MeshDraw {
    std::uint64_t key;    // program, face state, textures, mesh (gl_scene_pass.cpp)
    float distance;       // squared, from the camera
    std::uint32_t mesh;   // into FrameScene::meshes
    unsigned variant;
};

struct SpriteProgram {
    GLuint id = 0;
    GLint view_proj, texture, alpha_only, uv_scale;
};

// A mesh renderer as the frame's passes see it, found once a frame.
struct SceneMesh {
    MeshRenderer* renderer;
    GpuMesh* mesh;
    const Material* material;
    const Mat4* model;
    Vec3 centre;  // world bounding sphere
    float radius;
    int layer;
};

// The frame's drawable components, gathered once for every camera.
struct FrameScene {
    std::vector<SceneMesh> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<Light*> point_lights;
    Light* sun = nullptr;  // the brightest directional light
};

// ---------------------------------------------------------------- GpuRenderer
class GpuRenderer {
public:
    // With the context current; null and the reason when it is unusable.
    // Linked programs are kept in `program_cache_folder` between runs ("" for none).
    static std::unique_ptr<GpuRenderer> create(const std::string& program_cache_folder, std::string& error);
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    std::string description() const;

    void begin_frame(World& world);
    void draw_camera(Camera& camera, RenderTexture& target, const RenderEnvironment& env, double time,
                     RenderStats& stats);
    void blit(RenderTexture& source, RenderTexture& destination);
    // Uploads the picture when its serial changed and draws it fitted inside
    // `target` as it will be seen at `shown` size, the rest black.
    void draw_picture(const PictureDrawItem& picture, RenderTexture& target, RenderSize shown, RenderStats& stats);
    void present(RenderTexture& main_view, RenderSize output);
    void draw_ui(std::span<const UiDrawItem> items, RenderSize output, RenderStats& stats);
    void end_frame();

    bool read_output_pixels(RenderSize output, std::vector<std::uint8_t>& rgba);
    bool read_texture_pixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba);

private:
    GpuRenderer() = default;
    bool init(const std::string& program_cache_folder, std::string& error);

    GpuMesh* mesh_for(Mesh& mesh);
    const GpuTexture& texture_for(const std::string& name);
    GpuTarget& target_for(RenderTexture& texture);
    void free_target(GpuTarget& t);
    void sync_glyph_atlas();
    void bind_texture_unit(int unit, GLuint texture, GLuint sampler);

    // ---- the frame's scene (gl_scene_pass.cpp)
    void gather_lights(World& world);
    void gather_meshes(World& world);
    void upload_instances(GLuint buffer);
    void draw_instances(const GpuMesh& mesh, GLuint buffer, std::size_t first, std::size_t count);
    Mat4 shadow_view_projection(Camera& camera, const RenderEnvironment& env, float aspect, int size) const;
    void ensure_shadow_map(int size);
    void shadow_pass(Camera& camera, const RenderEnvironment& env, float aspect, Mat4& shadow_matrix);
    void begin_camera_target(Camera& camera, RenderTexture& target);
    void set_camera_uniforms(Camera& camera, const RenderEnvironment& env, const Mat4& view_proj,
                             const Mat4& shadow_matrix);
    unsigned lit_variant(const SceneMesh& mesh, GLuint main_texture) const;
    void collect_visible_meshes(Camera& camera, const Mat4& view_proj, double time);
    void apply_face_state(const Material& material);
    void bind_material_textures(const Material& material, unsigned variant);
    void use_lit_program(unsigned variant);
    void draw_opaque_batches();
    void draw_transparent_meshes();
    void draw_camera_sprites(Camera& camera, const Mat4& view_proj, RenderStats& stats);

    // ---- programs (gl_resources.cpp): built on first use
    LitProgram* lit_program(unsigned variant);
    GLuint depth_program();           // 0: cannot be built (logged once)
    SpriteProgram* sprite_program();  // null: cannot be built (logged once)
    GLuint picture_program();         // 0: cannot be built (logged once)

    // ---- particles, lines, interface (gl_renderer.cpp)
    void draw_sprites(const Mat4& view_proj, std::span<const SpriteVertex> vertices,
                      std::span<const SpriteBatch> batches, RenderStats& stats);
    void build_particles(Camera& camera);
    void build_lines(Camera& camera);
    void free_idle_pictures();

    std::string gl_version_;
    std::string gl_renderer_;
    bool es_ = false;

    std::unique_ptr<ProgramBinaryCache> program_cache_;
    LitProgram lit_variants_[kLitVariantCount];
    GLuint depth_program_ = 0;
    SpriteProgram sprite_;
    GLuint picture_program_ = 0;
    bool depth_failed_ = false, sprite_failed_ = false, picture_failed_ = false;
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
    std::unordered_map<std::uint64_t, GpuPicture> pictures_;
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
    std::vector<MeshDraw> draws_;        // the pass's opaque draws, batch order
    std::vector<MeshDraw> transparent_;  // the camera's blended draws, drawing order
    std::vector<MeshInstance> instances_;
    GLuint scene_instance_vbo_ = 0, shadow_instance_vbo_ = 0;
    static constexpr int kMaxPointLights = 8;
    struct CameraUniforms {
        std::uint64_t pass = 0;
        Mat4 view_proj, shadow_matrix;
        Vec3 eye, sun_dir;
        Color sun_color;
        const RenderEnvironment* env = nullptr;
        int points = 0;
        float point_pos[kMaxPointLights * 4] = {};
        float point_color[kMaxPointLights * 3] = {};
    } camera_uniforms_;
    std::vector<SpriteVertex> sprite_vertices_;
    std::vector<SpriteBatch> sprite_batches_;
    std::vector<Vec3> line_points_;
    RenderStats* stats_ = nullptr;
    bool shadows_on_ = false;  // the current camera's pass has a shadow map
    std::uint64_t frame_ = 0;
};

}  // namespace afus
