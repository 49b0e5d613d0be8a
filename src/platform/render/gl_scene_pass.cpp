// GpuRenderer: the frame's meshes, gathered once, and the two passes that
// draw them per camera (the sun's shadow map, then the lit scene).
//
// Meshes are drawn instanced: every visible renderer becomes one instance
// (its matrices and material colours), instances are sorted by program,
// textures, face state and mesh, and each run of equal keys is one draw.
// The software renderer pays per draw and per state change, and a level's
// blocks share a handful of meshes, so a scene of dozens of renderers costs
// a few draws.
#include <algorithm>
#include <cmath>

#include "platform/core/check.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer_local.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace afus {
namespace {

// Runtime meshes that stop being drawn give their GPU copy back after this many frames.
constexpr std::uint64_t kMeshIdleFrames = 300;

struct Plane {
    Vec3 n;
    float d;
};

// The six planes of a view-projection's frustum, pointing inwards.
void frustum_planes(const Mat4& vp, Plane (&out)[6]) {
    auto row = [&](int r) { return Vec4{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 planes[6] = {{r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w},
                            {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
                            {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w},
                            {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
                            {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w},
                            {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
    for (int i = 0; i < 6; ++i) {
        Vec3 n{planes[i].x, planes[i].y, planes[i].z};
        float len = n.length();
        if (len < 1e-12f) len = 1;
        out[i] = {n / len, planes[i].w / len};
    }
}

bool sphere_visible(const Plane (&planes)[6], Vec3 centre, float radius) {
    for (const Plane& p : planes)
        if (dot(p.n, centre) + p.d < -radius) return false;
    return true;
}

float max_scale(const Mat4& m) {
    auto col = [&](int c) { return Vec3{m.m[c][0], m.m[c][1], m.m[c][2]}.length(); };
    return std::max({col(0), col(1), col(2)});
}

// Inverse transpose of the upper 3 x 3, for normals under non-uniform scale:
// three columns of four floats (the last unused), as the instance data holds them.
void normal_matrix(const Mat4& m, float (&out)[12]) {
    const Vec3 a0{m.m[0][0], m.m[0][1], m.m[0][2]};
    const Vec3 a1{m.m[1][0], m.m[1][1], m.m[1][2]};
    const Vec3 a2{m.m[2][0], m.m[2][1], m.m[2][2]};
    const Vec3 c0 = cross(a1, a2), c1 = cross(a2, a0), c2 = cross(a0, a1);
    float det = dot(a0, c0);
    if (std::fabs(det) < 1e-12f) det = 1;  // a flattened object: any normals will do
    const Vec3 cols[3] = {c0 / det, c1 / det, c2 / det};
    for (int c = 0; c < 3; ++c) {
        out[c * 4 + 0] = cols[c].x;
        out[c * 4 + 1] = cols[c].y;
        out[c * 4 + 2] = cols[c].z;
        out[c * 4 + 3] = 0;
    }
}

void copy_matrix(const Mat4& m, float (&out)[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c * 4 + r] = m.m[c][r];
}

float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

GLenum gl_blend_factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

template <class T>
void gather(World& world, std::vector<Component*>& scratch, std::vector<T*>& out) {
    out.clear();
    scratch.clear();
    world.find_all_of_type(T::static_type(), scratch);
    for (Component* c : scratch)
        if (c->is_active_and_enabled()) out.push_back(static_cast<T*>(c));
}

// Sort keys: the program first (the costliest switch), then textures, face
// state and mesh, so each run of equal keys is one instanced draw.
std::uint64_t batch_key(unsigned variant, GLuint main_texture, GLuint detail_texture, bool double_sided,
                        bool depth_write, GLuint mesh_vao) {
    return std::uint64_t{variant & 0x3Fu} << 58 | std::uint64_t{double_sided} << 57 | std::uint64_t{depth_write} << 56 |
           (std::uint64_t{main_texture} & 0xFFFFu) << 40 | (std::uint64_t{detail_texture} & 0xFFFFu) << 24 |
           (std::uint64_t{mesh_vao} & 0xFFFFFFu);
}

}  // namespace

// ---------------------------------------------------------------- frame

void GpuRenderer::begin_frame(World& world) {
    ++frame_;
    for (std::uint64_t id : detail::released_render_texture_ids()) {
        auto it = targets_.find(id);
        if (it == targets_.end()) continue;
        free_target(it->second);
        targets_.erase(it);
    }
    detail::released_render_texture_ids().clear();

    gather(world, scratch_, scene_.lines);
    gather(world, scratch_, scene_.particles);
    gather_lights(world);
    gather_meshes(world);
}

void GpuRenderer::gather_lights(World& world) {
    std::vector<Light*>& lights = scene_.point_lights;
    gather(world, scratch_, lights);
    scene_.sun = nullptr;
    float brightest = -1;
    for (Light* l : lights)
        if (l->kind == LightKind::Directional && l->intensity * luminance(l->color) > brightest) {
            brightest = l->intensity * luminance(l->color);
            scene_.sun = l;
        }
    lights.erase(std::remove_if(lights.begin(), lights.end(),
                                [](Light* l) { return l->kind != LightKind::Point || l->range <= 0; }),
                 lights.end());
}

// Each renderer's world bounding sphere is found once a frame and serves the
// shadow pass and every camera.
void GpuRenderer::gather_meshes(World& world) {
    scene_.meshes.clear();
    scratch_.clear();
    world.find_all_of_type(MeshRenderer::static_type(), scratch_);
    for (Component* c : scratch_) {
        if (!c->is_active_and_enabled()) continue;
        auto* r = static_cast<MeshRenderer*>(c);
        const std::shared_ptr<Mesh>& mesh = r->mesh();
        if (!mesh) continue;
        GpuMesh* g = mesh_for(*mesh);
        if (!g) continue;
        const Mat4& model = r->transform().local_to_world();
        const Material& m = r->material_in_use();
        scene_.meshes.push_back(
            {r, g, &m, &model, model.transform_point(g->centre), g->radius * max_scale(model), r->object().layer()});
    }
}

void GpuRenderer::end_frame() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.last_used_frame > kMeshIdleFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    free_idle_pictures();
}

// ---------------------------------------------------------------- instances

void GpuRenderer::upload_instances(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // A fresh store each pass: the software renderer may still be reading the
    // last one, and rewriting it in place would make us wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                 instances_.empty() ? nullptr : instances_.data(), GL_STREAM_DRAW);
}

void GpuRenderer::draw_instances(const GpuMesh& mesh, GLuint buffer, std::size_t first, std::size_t count) {
    AFUS_ASSERT(stats_ != nullptr);  // only inside a pass
    AFUS_ASSERT(first + count <= instances_.size());
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const std::size_t base = first * sizeof(MeshInstance);
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    };
    for (GLuint c = 0; c < 4; ++c) attribute(kInstanceModel + c, 4, offsetof(MeshInstance, model) + c * 16);
    for (GLuint c = 0; c < 3; ++c) attribute(kInstanceNormal + c, 3, offsetof(MeshInstance, normal) + c * 16);
    attribute(kInstanceColor, 4, offsetof(MeshInstance, color));
    attribute(kInstanceEmission, 4, offsetof(MeshInstance, emission));
    attribute(kInstanceMainSt, 4, offsetof(MeshInstance, main_st));
    attribute(kInstanceDetailSt, 4, offsetof(MeshInstance, detail_st));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats_->draw_calls;
    stats_->triangles += mesh.index_count / 3 * static_cast<int>(count);
}

// ---------------------------------------------------------------- shadows

Mat4 GpuRenderer::shadow_view_projection(Camera& camera, const RenderEnvironment& env, float aspect, int size) const {
    // A sphere around the slice of the view that shadows cover, so the map
    // does not change size as the camera turns.
    const float reach = std::max(env.shadow_distance, 1.0f);
    const float t = std::tan(std::clamp(camera.field_of_view, 1.0f, 179.0f) * kDegToRad * 0.5f);
    const float radius =
        std::sqrt(reach * reach * 0.25f + (reach * t * aspect) * (reach * t * aspect) + (reach * t) * (reach * t));
    const Transform& ct = camera.transform();
    Vec3 centre = ct.position() + ct.forward() * (reach * 0.5f);
    const Quat rot = scene_.sun->transform().rotation();
    // Whole texels in light space: without this the shadow edges crawl as the camera moves.
    const float texel = 2 * radius / static_cast<float>(size);
    Vec3 lc = rot.inverse() * centre;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    centre = rot * lc;
    const float back = radius + 40;  // casters up to 40 m beyond the sphere still throw shadows into it
    const Vec3 dir = scene_.sun->direction().normalized();
    return Mat4::orthographic(-radius, radius, -radius, radius, 0.1f, back + radius) *
           Mat4::view(centre - dir * back, rot);
}

void GpuRenderer::ensure_shadow_map(int size) {
    if (size == shadow_size_) return;
    if (!shadow_map_) glGenTextures(1, &shadow_map_);
    if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
    glBindTexture(GL_TEXTURE_2D, shadow_map_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadow_size_ = size;
}

void GpuRenderer::shadow_pass(Camera& camera, const RenderEnvironment& env, float aspect, Mat4& shadow_matrix) {
    const GLuint depth_program = this->depth_program();
    if (!depth_program) return;
    const int size = std::clamp(env.shadow_map_size, 64, 4096);
    ensure_shadow_map(size);
    const Mat4 light_vp = shadow_view_projection(camera, env, aspect, size);
    Mat4 bias;
    bias.m[0][0] = bias.m[1][1] = bias.m[2][2] = 0.5f;
    bias.m[3][0] = bias.m[3][1] = bias.m[3][2] = 0.5f;
    shadow_matrix = bias * light_vp;

    // Casters by mesh; the instance's model matrix holds light_vp x model,
    // so the depth shader has nothing to multiply but the vertex.
    Plane planes[6];
    frustum_planes(light_vp, planes);
    draws_.clear();
    for (std::size_t i = 0; i < scene_.meshes.size(); ++i) {
        const SceneMesh& sm = scene_.meshes[i];
        if (sm.renderer->shadow_casting == ShadowCasting::Off || !camera.culling_mask.contains(sm.layer)) continue;
        if (sm.material->is_transparent() || !sphere_visible(planes, sm.centre, sm.radius)) continue;
        draws_.push_back({batch_key(0, 0, 0, false, true, sm.mesh->vao), 0, static_cast<std::uint32_t>(i), 0});
    }
    std::sort(draws_.begin(), draws_.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.key < b.key; });
    instances_.clear();
    for (const MeshDraw& d : draws_) {
        MeshInstance& in = instances_.emplace_back();
        copy_matrix(light_vp * *scene_.meshes[d.mesh].model, in.model);
    }
    upload_instances(shadow_instance_vbo_);

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_program);
    for (std::size_t first = 0; first < draws_.size();) {
        std::size_t end = first + 1;
        while (end < draws_.size() && draws_[end].key == draws_[first].key) ++end;
        draw_instances(*scene_.meshes[draws_[first].mesh].mesh, shadow_instance_vbo_, first, end - first);
        first = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// ---------------------------------------------------------------- the camera's scene

void GpuRenderer::draw_camera(Camera& camera, RenderTexture& target, const RenderEnvironment& env, double time,
                              RenderStats& stats) {
    stats_ = &stats;
    const float aspect = camera.aspect();
    Mat4 shadow_matrix;
    shadows_on_ = scene_.sun && scene_.sun->shadows && env.shadow_map_size > 0 && depth_program();
    if (shadows_on_) shadow_pass(camera, env, aspect, shadow_matrix);

    begin_camera_target(camera, target);
    const Mat4 view_proj = camera.projection_matrix(aspect) * camera.view_matrix();
    set_camera_uniforms(camera, env, view_proj, shadow_matrix);
    collect_visible_meshes(camera, view_proj, time);
    draw_opaque_batches();
    draw_transparent_meshes();
    draw_camera_sprites(camera, view_proj, stats);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    stats_ = nullptr;
}

void GpuRenderer::begin_camera_target(Camera& camera, RenderTexture& target) {
    GpuTarget& t = target_for(target);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    glDepthMask(GL_TRUE);
    if (camera.clear_flags == CameraClear::SolidColor) {
        const Color& bg = camera.background_color;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear_flags == CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see mesh.h: front faces wind clockwise in our left-handed world
    glDisable(GL_BLEND);
}

// What every lit program of this camera's pass shares; programs take it
// when first used in the pass (use_lit_program).
void GpuRenderer::set_camera_uniforms(Camera& camera, const RenderEnvironment& env, const Mat4& view_proj,
                                      const Mat4& shadow_matrix) {
    CameraUniforms& u = camera_uniforms_;
    ++u.pass;
    u.view_proj = view_proj;
    u.shadow_matrix = shadow_matrix;
    u.eye = camera.transform().position();
    u.env = &env;
    if (scene_.sun) {
        u.sun_dir = -scene_.sun->direction().normalized();
        u.sun_color = scene_.sun->color * scene_.sun->intensity;
    } else {
        u.sun_dir = {0, 1, 0};
        u.sun_color = Color{0, 0, 0, 1};
    }
    // The point lights nearest the camera, as many as the shader takes.
    const Vec3 eye = u.eye;
    std::sort(scene_.point_lights.begin(), scene_.point_lights.end(), [&](Light* a, Light* b) {
        return (a->transform().position() - eye).length_squared() < (b->transform().position() - eye).length_squared();
    });
    u.points = 0;
    for (Light* l : scene_.point_lights) {
        if (u.points == kMaxPointLights) break;
        if (!camera.culling_mask.contains(l->object().layer())) continue;
        const Vec3 p = l->transform().position();
        const Color c = l->color * l->intensity;
        float* pos = &u.point_pos[u.points * 4];
        float* col = &u.point_color[u.points * 3];
        pos[0] = p.x, pos[1] = p.y, pos[2] = p.z, pos[3] = l->range;
        col[0] = c.r, col[1] = c.g, col[2] = c.b;
        ++u.points;
    }
    if (shadows_on_) bind_texture_unit(2, shadow_map_, 0);
}

void GpuRenderer::use_lit_program(unsigned variant) {
    LitProgram* p = lit_program(variant);
    if (!p) return;
    glUseProgram(p->id);
    if (p->pass == camera_uniforms_.pass) return;
    p->pass = camera_uniforms_.pass;
    const CameraUniforms& u = camera_uniforms_;
    const RenderEnvironment& env = *u.env;
    glUniformMatrix4fv(p->view_proj, 1, GL_FALSE, &u.view_proj.m[0][0]);
    glUniformMatrix4fv(p->shadow_matrix, 1, GL_FALSE, &u.shadow_matrix.m[0][0]);
    glUniform3f(p->ambient_sky, env.ambient_sky.r, env.ambient_sky.g, env.ambient_sky.b);
    glUniform3f(p->ambient_ground, env.ambient_ground.r, env.ambient_ground.g, env.ambient_ground.b);
    glUniform3f(p->sun_dir, u.sun_dir.x, u.sun_dir.y, u.sun_dir.z);
    glUniform3f(p->sun_color, u.sun_color.r, u.sun_color.g, u.sun_color.b);
    const float texel = shadow_size_ ? 1.0f / static_cast<float>(shadow_size_) : 0.0f;
    glUniform2f(p->shadow_texel, texel, texel);
    glUniform1i(p->point_count, u.points);
    if (u.points) {
        glUniform4fv(p->point_pos, u.points, u.point_pos);
        glUniform3fv(p->point_color, u.points, u.point_color);
    }
    glUniform3f(p->camera_pos, u.eye.x, u.eye.y, u.eye.z);
    glUniform3f(p->fog_color, env.fog_color.r, env.fog_color.g, env.fog_color.b);
    glUniform2f(p->fog_range, env.fog_start, env.fog_end > env.fog_start ? 1.0f / (env.fog_end - env.fog_start) : 0.0f);
}

// The program a material needs: only the features it uses are compiled in,
// since the software renderer runs both sides of every branch.
unsigned GpuRenderer::lit_variant(const SceneMesh& sm, GLuint main_texture) const {
    const Material& m = *sm.material;
    unsigned v = 0;
    if (main_texture != white_.id) v |= kLitMainTexture;
    if (!m.detail_texture.texture.empty()) v |= kLitDetailTexture;
    if (m.lit) {
        v |= kLitLighting;
        if (sm.renderer->receive_shadows && shadows_on_) v |= kLitShadows;
        if (camera_uniforms_.points > 0) v |= kLitPointLights;
    }
    const RenderEnvironment& env = *camera_uniforms_.env;
    if (env.fog_end > env.fog_start) v |= kLitFog;
    return v;
}

void GpuRenderer::collect_visible_meshes(Camera& camera, const Mat4& view_proj, double time) {
    Plane planes[6];
    frustum_planes(view_proj, planes);
    const Vec3 eye = camera_uniforms_.eye;
    draws_.clear();
    transparent_.clear();
    for (std::size_t i = 0; i < scene_.meshes.size(); ++i) {
        const SceneMesh& sm = scene_.meshes[i];
        if (sm.renderer->is_shadows_only() || !camera.culling_mask.contains(sm.layer)) continue;
        if (!sphere_visible(planes, sm.centre, sm.radius)) continue;
        const Material& m = *sm.material;
        const GLuint main = texture_for(m.main_texture.texture).id;
        const GLuint detail = m.detail_texture.texture.empty() ? 0 : texture_for(m.detail_texture.texture).id;
        const unsigned variant = lit_variant(sm, main);
        const float distance = (sm.centre - eye).length_squared();
        const MeshDraw d{batch_key(variant, main, detail, m.double_sided, m.depth_write, sm.mesh->vao), distance,
                         static_cast<std::uint32_t>(i), variant};
        (m.is_transparent() ? transparent_ : draws_).push_back(d);
    }
    // Opaque: by key, then near to far, so nearer surfaces hide what is
    // behind them before it is shaded.
    std::sort(draws_.begin(), draws_.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
    // Blended: queue order first, then far to near so they cover what is behind them.
    std::sort(transparent_.begin(), transparent_.end(), [&](const MeshDraw& a, const MeshDraw& b) {
        const int qa = scene_.meshes[a.mesh].material->render_queue, qb = scene_.meshes[b.mesh].material->render_queue;
        return qa != qb ? qa < qb : a.distance > b.distance;
    });

    // One instance list for the pass: opaque in draw order, then blended.
    instances_.clear();
    auto add = [&](const MeshDraw& d) {
        const SceneMesh& sm = scene_.meshes[d.mesh];
        const Material& m = *sm.material;
        MeshInstance& in = instances_.emplace_back();
        copy_matrix(*sm.model, in.model);
        normal_matrix(*sm.model, in.normal);
        in.color[0] = m.color.r, in.color[1] = m.color.g, in.color[2] = m.color.b, in.color[3] = m.color.a;
        in.emission[0] = m.emission.r, in.emission[1] = m.emission.g, in.emission[2] = m.emission.b, in.emission[3] = 0;
        // Offsets wrap at whole texture widths, so float precision holds up over long sessions.
        auto st = [&](const TextureSlot& s, float (&out)[4]) {
            out[0] = s.scale.x;
            out[1] = s.scale.y;
            out[2] = std::fmod(s.offset.x + static_cast<float>(s.scroll.x * time), 1.0f);
            out[3] = std::fmod(s.offset.y + static_cast<float>(s.scroll.y * time), 1.0f);
        };
        st(m.main_texture, in.main_st);
        st(m.detail_texture, in.detail_st);
    };
    for (const MeshDraw& d : draws_) add(d);
    for (const MeshDraw& d : transparent_) add(d);
    upload_instances(scene_instance_vbo_);
}

void GpuRenderer::apply_face_state(const Material& m) {
    if (m.blends()) {
        glEnable(GL_BLEND);
        glBlendFunc(gl_blend_factor(m.src_blend), gl_blend_factor(m.dst_blend));
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(m.depth_write ? GL_TRUE : GL_FALSE);
    if (m.double_sided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void GpuRenderer::bind_material_textures(const Material& m, unsigned variant) {
    if (variant & kLitMainTexture) bind_texture_unit(0, texture_for(m.main_texture.texture).id, sampler_repeat_);
    if (variant & kLitDetailTexture) bind_texture_unit(1, texture_for(m.detail_texture.texture).id, sampler_repeat_);
}

void GpuRenderer::draw_opaque_batches() {
    std::uint64_t bound = ~std::uint64_t{0};  // the key whose program, textures and state are set
    for (std::size_t first = 0; first < draws_.size();) {
        const MeshDraw& d = draws_[first];
        std::size_t end = first + 1;
        while (end < draws_.size() && draws_[end].key == d.key) ++end;
        const SceneMesh& sm = scene_.meshes[d.mesh];
        // Bits above the mesh: program, face state, textures.
        if ((d.key >> 24) != (bound >> 24)) {
            if ((d.key >> 58) != (bound >> 58)) use_lit_program(d.variant);
            apply_face_state(*sm.material);
            bind_material_textures(*sm.material, d.variant);
            bound = d.key;
        }
        draw_instances(*sm.mesh, scene_instance_vbo_, first, end - first);
        first = end;
    }
}

// Blended surfaces one by one, in their sorted order: neighbours rarely share
// a mesh and a material, and merging would break the far-to-near order.
void GpuRenderer::draw_transparent_meshes() {
    unsigned program = ~0u;
    for (std::size_t k = 0; k < transparent_.size(); ++k) {
        const MeshDraw& d = transparent_[k];
        const SceneMesh& sm = scene_.meshes[d.mesh];
        if (d.variant != program) {
            use_lit_program(d.variant);
            program = d.variant;
        }
        apply_face_state(*sm.material);
        bind_material_textures(*sm.material, d.variant);
        draw_instances(*sm.mesh, scene_instance_vbo_, draws_.size() + k, 1);
    }
}

// Particles and lines: blended over the scene, tested against its depth, never writing it.
void GpuRenderer::draw_camera_sprites(Camera& camera, const Mat4& view_proj, RenderStats& stats) {
    sprite_vertices_.clear();
    sprite_batches_.clear();
    build_particles(camera);
    build_lines(camera);
    if (sprite_batches_.empty()) return;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    draw_sprites(view_proj, sprite_vertices_, sprite_batches_, stats);
}

}  // namespace afus
