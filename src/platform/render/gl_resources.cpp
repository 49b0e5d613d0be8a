// GpuRenderer: creation, shaders, and the caches of meshes, textures and targets.
#include <algorithm>
#include <cstring>

#include "platform/core/check.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/render/gl_program_cache_local.h"
#include "platform/render/gl_renderer_local.h"
#include "platform/render/mesh.h"
#include "platform/render/render_assets_local.h"

namespace afus {
namespace {

// Turns CPU-side shaders, meshes, images and render textures into GL objects and keeps them in
// maps or program slots, so that each is built on first use and reused until its source changes.
// create runs init, which builds only what every frame may need; the *_program getters and the
// *_for lookups do the rest on demand. Meshes and targets are rebuilt when their revision differs
// from the stored one, and programs and images that fail are remembered as failed. Everything here
// needs the GL context current, the destructor included.
std::string gl_string(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

// Returns 0 on failure with error filled in; on success error is left untouched. The caller owns
// the shader that comes back.
GLuint compile_shader(GLenum stage, const std::string& source, const char* name, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer driver log is cut to fit and stays null-terminated.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// From the disk cache when it holds this exact program, else compiled and
// linked (and stored for the next run).
GLuint build_program(bool es, const char* vertex, const char* fragment, const char* name, std::string& error,
                     ProgramBinaryCache* cache, const std::string& defines = {}) {
    // GLSL wants #version ahead of everything else, so the defines go after this prefix and before
    // the shader body. ES also has no default precision for floats in fragment shaders or for
    // shadow samplers, hence the extra lines.
    std::string prefix = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              "precision highp sampler2DShadow;\n"
                            : "#version 330 core\n";
    prefix += defines;
    const std::string vertex_source = prefix + vertex, fragment_source = prefix + fragment;
    // The key is the whole text, prefix and defines included, so an edited shader or another lit
    // variant can't pick up the wrong binary.
    const std::string key = vertex_source + "\n// fragment\n" + fragment_source;
    // load gives 0 when it has nothing usable, and the code falls through to compiling.
    if (cache)
        if (GLuint cached = cache->load(key)) return cached;

    GLuint vs = compile_shader(GL_VERTEX_SHADER, vertex_source, name, error);
    if (!vs) return 0;
    GLuint fs = compile_shader(GL_FRAGMENT_SHADER, fragment_source, name, error);
    if (!fs) {
        // The vertex shader is not attached to a program yet, so nothing else would free it.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint only counts if it is set before linking; it asks the driver to keep a binary that
    // store can read back.
    if (cache && cache->enabled()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them with the program, on the
    // failure path below as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string(name) + " program: " + log;
        glDeleteProgram(program);
        return 0;
    }
    if (cache) cache->store(program, key);
    return program;
}

// Each bit switches on one block of the shared lit shader. Main texture plus fog gives two
// defines, and variant 0 gives an empty string, the plain shader.
std::string lit_defines(unsigned variant) {
    std::string d;
    if (variant & kLitMainTexture) d += "#define AFUS_MAIN_TEXTURE\n";
    if (variant & kLitDetailTexture) d += "#define AFUS_DETAIL_TEXTURE\n";
    if (variant & kLitLighting) d += "#define AFUS_LIT\n";
    if (variant & kLitShadows) d += "#define AFUS_SHADOWS\n";
    if (variant & kLitPointLights) d += "#define AFUS_POINT_LIGHTS\n";
    if (variant & kLitFog) d += "#define AFUS_FOG\n";
    return d;
}

// A bound sampler overrides the filter and wrap settings of the texture itself, which is why the
// textures in this file are created without setting any.
GLuint make_sampler(GLint filter_min, GLint filter_mag, GLint wrap) {
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter_min);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter_mag);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    return s;
}

GpuTexture upload_image(const CpuImage& img) {
    GpuTexture t;
    t.width = img.width;
    t.height = img.height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Unpack state is global to the context: sync_glyph_atlas works with other row lengths, so
    // both values are set again here rather than assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // Every level from the CPU (half_size_image says why not glGenerateMipmap).
    CpuImage level = img;
    // A mipmapped sampler needs the full chain down to 1x1, or the texture counts as incomplete.
    // An 8x4 image gets levels 1 to 3: 4x2, 2x1 and 1x1. A 1x1 image skips the loop.
    for (GLint n = 1; level.width > 1 || level.height > 1; ++n) {
        level = half_size_image(level);
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
    }
    return t;
}

}  // namespace

// ---------------------------------------------------------------- creation

std::unique_ptr<GpuRenderer> GpuRenderer::create(const std::string& program_cache_folder, std::string& error) {
    std::unique_ptr<GpuRenderer> r(new GpuRenderer());
    // On failure r is destroyed on return, so the destructor also runs on a renderer that init
    // left half built.
    if (!r->init(program_cache_folder, error)) return nullptr;
    return r;
}

bool GpuRenderer::init(const std::string& program_cache_folder, std::string& error) {
    es_ = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    // Read before the version check because its message quotes both strings.
    gl_renderer_ = gl_string(GL_RENDERER);
    gl_version_ = gl_string(GL_VERSION);
    // epoxy reports the version as major times ten plus minor: desktop 3.2 is 32 and is refused,
    // while ES 3.0 is 30 and passes.
    if ((es_ && version < 30) || (!es_ && version < 33)) {
        error = "OpenGL " + std::string(es_ ? "ES 3.0" : "3.3") + " or later is needed; this context offers \"" +
                gl_version_ + "\" on \"" + gl_renderer_ + "\"";
        return false;
    }

    // Only the output's copy is built here, proving the context compiles our
    // shaders at all. The rest are built when first drawn with (lit_program,
    // depth_program, sprite_program, picture_program): a scene uses a few of them, and
    // compiling is most of the start-up on a software renderer.
    program_cache_ = std::make_unique<ProgramBinaryCache>(program_cache_folder, gl_renderer_ + " | " + gl_version_);
    blit_program_ = build_program(es_, gl::kBlitVertex, gl::kBlitFragment, "blit", error, program_cache_.get());
    if (!blit_program_) return false;
    auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    blit_texture_ = loc(blit_program_, "u_texture");
    // glUniform writes to the program in use. The sampler's unit is stored in the program, so
    // setting it once is enough.
    glUseProgram(blit_program_);
    glUniform1i(blit_texture_, 0);
    glUseProgram(0);

    // Only this sampler reads mipmaps. It suits images from upload_image; render targets and the
    // glyph atlas have level 0 alone and would be incomplete under it.
    sampler_repeat_ = make_sampler(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
    sampler_clamp_linear_ = make_sampler(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    sampler_clamp_point_ = make_sampler(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);

    // A core profile refuses to draw with no vertex array bound, so draws that fetch no attributes
    // still need this empty one.
    glGenVertexArrays(1, &empty_vao_);
    glGenVertexArrays(1, &sprite_vao_);
    glGenBuffers(1, &sprite_vbo_);
    glBindVertexArray(sprite_vao_);
    // glVertexAttribPointer records whichever buffer is bound at the time of the call, so this
    // bind must come before the three pointers below.
    glBindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    glGenBuffers(1, &scene_instance_vbo_);
    glGenBuffers(1, &shadow_instance_vbo_);

    white_ = upload_image(*make_builtin_texture("white"));

    // Each of these is built from the ones before it, so the order is fixed.
    fonts_ = std::make_unique<FontLibrary>();
    shaped_ = std::make_unique<ShapedTextCache>(*fonts_);
    atlas_ = std::make_unique<GlyphAtlas>(*fonts_);
    ui_geometry_ = std::make_unique<UiGeometry>(*fonts_, *shaped_, *atlas_, content_root());
    // Only a name for now; sync_glyph_atlas gives it storage once the atlas size differs from the
    // recorded one.
    glGenTextures(1, &atlas_texture_);
    return true;
}

GpuRenderer::~GpuRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    // Names that failed to load hold a copy of white_ with the same id, so they are skipped and
    // that texture is deleted once, below.
    for (auto& [name, t] : textures_)
        if (t.id != white_.id) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_.id);
    for (auto& [id, t] : targets_) free_target(t);
    for (auto& [key, p] : pictures_) glDeleteTextures(1, &p.id);
    glDeleteTextures(1, &atlas_texture_);
    // The shadow objects exist only if a shadow pass ran; GL ignores the name 0 in these deletes.
    glDeleteTextures(1, &shadow_map_);
    glDeleteFramebuffers(1, &shadow_fbo_);
    glDeleteVertexArrays(1, &empty_vao_);
    glDeleteVertexArrays(1, &sprite_vao_);
    glDeleteBuffers(1, &sprite_vbo_);
    glDeleteBuffers(1, &scene_instance_vbo_);
    glDeleteBuffers(1, &shadow_instance_vbo_);
    GLuint samplers[3] = {sampler_repeat_, sampler_clamp_linear_, sampler_clamp_point_};
    glDeleteSamplers(3, samplers);
    for (const LitProgram& p : lit_variants_)
        if (p.id) glDeleteProgram(p.id);
    if (depth_program_) glDeleteProgram(depth_program_);
    if (sprite_.id) glDeleteProgram(sprite_.id);
    if (picture_program_) glDeleteProgram(picture_program_);
    glDeleteProgram(blit_program_);
}

// Built on the first call, and a failure is remembered so that it is not compiled again each
// frame. draw_camera tests the result before turning shadows on, so a 0 here also keeps the shadow
// feature out of the lit variants.
GLuint GpuRenderer::depth_program() {
    if (depth_program_ || depth_failed_) return depth_program_;
    std::string error;
    depth_program_ = build_program(es_, gl::kDepthVertex, gl::kDepthFragment, "shadow depth", error, program_cache_.get());
    // Recorded before the check below, which leaves the function on failure.
    depth_failed_ = !depth_program_;
    AFUS_FAIL_SOFT(depth_program_, error + "; shadows are not drawn", 0u);
    return depth_program_;
}

// Null means the program could not be built, and callers must skip their sprites. The first
// successful call leaves the program in use as a side effect.
SpriteProgram* GpuRenderer::sprite_program() {
    if (sprite_.id) return &sprite_;
    if (sprite_failed_) return nullptr;
    std::string error;
    sprite_.id = build_program(es_, gl::kSpriteVertex, gl::kSpriteFragment, "sprite", error, program_cache_.get());
    sprite_failed_ = !sprite_.id;
    AFUS_FAIL_SOFT(sprite_.id, error + "; particles, lines and the interface are not drawn", nullptr);
    sprite_.view_proj = glGetUniformLocation(sprite_.id, "u_view_proj");
    sprite_.texture = glGetUniformLocation(sprite_.id, "u_texture");
    sprite_.alpha_only = glGetUniformLocation(sprite_.id, "u_alpha_only");
    sprite_.uv_scale = glGetUniformLocation(sprite_.id, "u_uv_scale");
    glUseProgram(sprite_.id);
    glUniform1i(sprite_.texture, 0);
    return &sprite_;
}

GLuint GpuRenderer::picture_program() {
    if (picture_program_ || picture_failed_) return picture_program_;
    std::string error;
    // Shares the blit's fragment shader and differs only in the vertex stage.
    picture_program_ = build_program(es_, gl::kPictureVertex, gl::kBlitFragment, "picture", error, program_cache_.get());
    picture_failed_ = !picture_program_;
    AFUS_FAIL_SOFT(picture_program_, error + "; videos are not shown", 0u);
    glUseProgram(picture_program_);
    glUniform1i(glGetUniformLocation(picture_program_, "u_texture"), 0);
    return picture_program_;
}

// One slot per feature combination, built when a material first needs it. use_lit_program calls
// this for each program switch and then uploads the camera's values, so only locations and fixed
// texture units are set here.
LitProgram* GpuRenderer::lit_program(unsigned variant) {
    LitProgram& p = lit_variants_[variant % kLitVariantCount];
    if (p.id) return &p;
    if (p.failed) return nullptr;
    std::string error;
    p.id = build_program(es_, gl::kLitVertex, gl::kLitFragment, "lit", error, program_cache_.get(), lit_defines(variant));
    // A combination the driver refuses leaves its surfaces undrawn, once
    // logged, rather than stopping the frame.
    p.failed = !p.id;
    AFUS_FAIL_SOFT(p.id, "lit program variant " + std::to_string(variant) + ": " + error, nullptr);
    // A uniform that a variant compiles out has location -1, and glUniform ignores -1, so callers
    // can set all of them without asking which features are in.
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.view_proj = loc("u_view_proj");
    p.shadow_matrix = loc("u_shadow_matrix");
    p.main_tex = loc("u_main_tex");
    p.detail_tex = loc("u_detail_tex");
    p.ambient_sky = loc("u_ambient_sky");
    p.ambient_ground = loc("u_ambient_ground");
    p.sun_dir = loc("u_sun_dir");
    p.sun_color = loc("u_sun_color");
    p.shadow_map = loc("u_shadow_map");
    p.shadow_texel = loc("u_shadow_texel");
    p.point_count = loc("u_point_count");
    p.point_pos = loc("u_point_pos");
    p.point_color = loc("u_point_color");
    p.camera_pos = loc("u_camera_pos");
    p.fog_color = loc("u_fog_color");
    p.fog_range = loc("u_fog_range");
    glUseProgram(p.id);
    // These units must match bind_material_textures (0 and 1) and set_camera_uniforms (2). The
    // shadow map needs a unit of its own, since GL rejects a draw where two sampler types share
    // one.
    glUniform1i(p.main_tex, 0);
    glUniform1i(p.detail_tex, 1);
    glUniform1i(p.shadow_map, 2);
    return &p;
}

std::string GpuRenderer::description() const { return gl_renderer_ + " | " + gl_version_; }

// Sampler 0 leaves the texture's own parameters in force; the shadow map is bound that way because
// its depth comparison is set on the texture.
void GpuRenderer::bind_texture_unit(int unit, GLuint texture, GLuint sampler) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(static_cast<GLuint>(unit), sampler);
}

// ---------------------------------------------------------------- meshes

GpuMesh* GpuRenderer::mesh_for(Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    // Stamped before the early return, so an unchanged mesh still counts as used and end_frame
    // does not drop it as idle.
    g.last_used_frame = frame_;
    if (g.revision == mesh.revision() && g.vao) return g.index_count ? &g : nullptr;
    if (!mesh.validate())
        log_warning("Mesh " + std::to_string(mesh.id()) + ": triangles or per-vertex lists did not match its "
                    "vertices; drawing what is valid");
    // Storing the revision also limits the warning above to once per change of the mesh.
    g.revision = mesh.revision();
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 8);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3 p = mesh.vertices[i];
        // Missing normals point up and missing texture coordinates are zero, so short lists never
        // read out of range.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so g.vao must be bound here;
    // draw_instances then binds only the vertex array to get its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex: position at 0, normal at byte 12, texture coordinates
    // at byte 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Instance data: pointed at per draw (draw_instances), one step per instance.
    for (GLuint a = kInstanceModel; a <= kInstanceDetailSt; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.index_count = static_cast<GLsizei>(mesh.triangles.size());

    const Vec3 lo = mesh.bounds_min(), hi = mesh.bounds_max();
    g.centre = (lo + hi) * 0.5f;
    // Half the diagonal of the box, so the sphere encloses every corner. Bounds from (0,0,0) to
    // (2,2,1) have a diagonal of 3, giving radius 1.5 around (1,1,0.5). gather_meshes scales it
    // into world space for culling.
    g.radius = (hi - lo).length() * 0.5f;
    return g.index_count ? &g : nullptr;
}

// ---------------------------------------------------------------- textures

const GpuTexture& GpuRenderer::texture_for(const std::string& name) {
    if (name.empty() || name == "white") return white_;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    std::optional<CpuImage> img = make_builtin_texture(name);
    if (!img) {
        std::string error;
        img = load_png_asset(name, error);
        if (!img) {
            // Remembered as white so the message comes once, not every frame.
            log_error(error + "; drawn plain");
            return textures_.emplace(name, white_).first->second;
        }
    }
    return textures_.emplace(name, upload_image(*img)).first->second;
}

// ---------------------------------------------------------------- render targets

void GpuRenderer::free_target(GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroing the ids makes a second call harmless and makes target_for rebuild the entry.
    t = GpuTarget{};
}

GpuTarget& GpuRenderer::target_for(RenderTexture& texture) {
    // Drawing into a released texture creates it again, as callers expect.
    if (!texture.is_created()) texture.create();
    GpuTarget& t = targets_[texture.id()];
    // A new revision, such as after a resize, falls through and replaces all three GL objects, so
    // a kept fbo or colour id goes stale.
    if (t.fbo && t.revision == texture.revision()) return t;
    free_target(t);
    t.revision = texture.revision();
    t.width = texture.width();
    t.height = texture.height();
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // More than 16 bits asks for a 24-bit buffer, so 32 also gets 24. With 0 there is no depth
    // buffer, and GL then lets every fragment pass the depth test.
    if (texture.settings().depth_bits > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              texture.settings().depth_bits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log_error("RenderTexture \"" + texture.name() + "\" (" + std::to_string(t.width) + "x" +
                  std::to_string(t.height) + "): the GPU refused this target; it stays blank");
    // Leaves the default framebuffer bound, and only when it had to build; callers must bind t.fbo
    // themselves either way.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

// ---------------------------------------------------------------- glyph atlas

void GpuRenderer::sync_glyph_atlas() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A resized atlas needs new storage, so all of it is uploaded and the dirty area no longer
    // matters.
    if (atlas_->width() != atlas_width_ || atlas_->height() != atlas_height_) {
        atlas_width_ = atlas_->width();
        atlas_height_ = atlas_->height();
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_width_, atlas_height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas_->pixels().data());
        atlas_->clear_dirty();
        return;
    }
    if (!atlas_->is_dirty()) return;
    const PixelRect r = atlas_->dirty_rect();
    // The source rows are as wide as the atlas, not the rectangle. For an atlas 512 wide and a
    // rectangle at x 10, y 3, reading starts at byte 3 * 512 + 10 = 1546 and steps 512 per row.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas_width_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_->pixels().data() + static_cast<std::size_t>(r.y) * static_cast<std::size_t>(atlas_width_) +
                        static_cast<std::size_t>(r.x));
    // Put back to 0 so that later uploads of tightly packed images are not read with the atlas's
    // row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    atlas_->clear_dirty();
}

// ---------------------------------------------------------------- reading pixels

namespace {
// GL returns the bottom row first, and this puts the top row first. With height 5, rows 0 and 4
// swap, then 1 and 3, and the middle row stays.
void flip_rows(std::vector<std::uint8_t>& rgba, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}
}  // namespace

// Reads the default framebuffer, so it must run while the finished frame is still there. An empty
// size returns false and leaves rgba as it was.
bool GpuRenderer::read_output_pixels(RenderSize output, std::vector<std::uint8_t>& rgba) {
    if (output.width <= 0 || output.height <= 0) return false;
    rgba.resize(static_cast<std::size_t>(output.width) * static_cast<std::size_t>(output.height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, output.width, output.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    flip_rows(rgba, output.width, output.height);
    return glGetError() == GL_NO_ERROR;
}

bool GpuRenderer::read_texture_pixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) {
    auto it = targets_.find(texture.id());
    // A texture that was never drawn into has no GPU copy, and neither does one whose release
    // begin_frame has processed.
    if (it == targets_.end() || !it->second.fbo) return false;
    const GpuTarget& t = it->second;
    // The size comes from the GPU copy, not from the texture, which may have been resized since it
    // was last drawn into.
    rgba.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    flip_rows(rgba, t.width, t.height);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace afus
