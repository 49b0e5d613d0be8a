// GpuRenderer: the passes of a frame (shadows, scene, effects, output, interface).
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer_local.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace afus {
namespace {

constexpr int kMaxPointLights = 8;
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

// Inverse transpose of the upper 3 x 3, column-major, for normals under
// non-uniform scale.
void normal_matrix(const Mat4& m, float (&out)[9]) {
    const Vec3 a0{m.m[0][0], m.m[0][1], m.m[0][2]};
    const Vec3 a1{m.m[1][0], m.m[1][1], m.m[1][2]};
    const Vec3 a2{m.m[2][0], m.m[2][1], m.m[2][2]};
    const Vec3 c0 = cross(a1, a2), c1 = cross(a2, a0), c2 = cross(a0, a1);
    float det = dot(a0, c0);
    if (std::fabs(det) < 1e-12f) det = 1;  // a flattened object: any normals will do
    const Vec3 cols[3] = {c0 / det, c1 / det, c2 / det};
    for (int c = 0; c < 3; ++c) {
        out[c * 3 + 0] = cols[c].x;
        out[c * 3 + 1] = cols[c].y;
        out[c * 3 + 2] = cols[c].z;
    }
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

    gather(world, scratch_, scene_.meshes);
    gather(world, scratch_, scene_.lines);
    gather(world, scratch_, scene_.particles);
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
}

// ---------------------------------------------------------------- shadows

void GpuRenderer::shadow_pass(Camera& camera, const RenderEnvironment& env, float aspect, Mat4& shadow_matrix) {
    const int size = std::clamp(env.shadow_map_size, 64, 4096);
    if (size != shadow_size_) {
        if (!shadow_map_) glGenTextures(1, &shadow_map_);
        if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
        glBindTexture(GL_TEXTURE_2D, shadow_map_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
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
    const Mat4 light_vp = Mat4::orthographic(-radius, radius, -radius, radius, 0.1f, back + radius) *
                          Mat4::view(centre - dir * back, rot);
    Mat4 bias;
    bias.m[0][0] = bias.m[1][1] = bias.m[2][2] = 0.5f;
    bias.m[3][0] = bias.m[3][1] = bias.m[3][2] = 0.5f;
    shadow_matrix = bias * light_vp;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_program_);
    Plane planes[6];
    frustum_planes(light_vp, planes);
    for (MeshRenderer* r : scene_.meshes) {
        if (r->shadow_casting == ShadowCasting::Off || !camera.culling_mask.contains(r->object().layer())) continue;
        const std::shared_ptr<Mesh>& mesh = r->mesh();
        if (!mesh) continue;
        GpuMesh* g = mesh_for(*mesh);
        if (!g || r->material_in_use().is_transparent()) continue;
        const Mat4& model = r->transform().local_to_world();
        if (!sphere_visible(planes, model.transform_point(g->centre), g->radius * max_scale(model))) continue;
        const Mat4 mvp = light_vp * model;
        glUniformMatrix4fv(depth_mvp_, 1, GL_FALSE, &mvp.m[0][0]);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->index_count, GL_UNSIGNED_INT, nullptr);
        ++stats_->draw_calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// ---------------------------------------------------------------- scene

void GpuRenderer::apply_blend(const Material& m) {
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

void GpuRenderer::draw_mesh(MeshRenderer& renderer, const Material& m, const GpuMesh& mesh, double time) {
    const Mat4& model = renderer.transform().local_to_world();
    float nm[9];
    normal_matrix(model, nm);
    glUniformMatrix4fv(lit_.model, 1, GL_FALSE, &model.m[0][0]);
    glUniformMatrix3fv(lit_.normal_matrix, 1, GL_FALSE, nm);
    // Offsets wrap at whole texture widths, so float precision holds up over long sessions.
    auto st = [&](const TextureSlot& s, GLint loc) {
        const float ox = std::fmod(s.offset.x + static_cast<float>(s.scroll.x * time), 1.0f);
        const float oy = std::fmod(s.offset.y + static_cast<float>(s.scroll.y * time), 1.0f);
        glUniform4f(loc, s.scale.x, s.scale.y, ox, oy);
    };
    st(m.main_texture, lit_.main_st);
    st(m.detail_texture, lit_.detail_st);
    glUniform4f(lit_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(lit_.emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform1f(lit_.lit, m.lit ? 1.0f : 0.0f);
    const bool detail = !m.detail_texture.texture.empty();
    glUniform1f(lit_.detail_on, detail ? 1.0f : 0.0f);
    bind_texture_unit(0, texture_for(m.main_texture.texture).id, sampler_repeat_);
    if (detail) bind_texture_unit(1, texture_for(m.detail_texture.texture).id, sampler_repeat_);
    glUniform1f(lit_.shadow_on, renderer.receive_shadows && shadows_on_ ? 1.0f : 0.0f);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
    ++stats_->draw_calls;
    stats_->triangles += mesh.index_count / 3;
}

void GpuRenderer::draw_camera(Camera& camera, RenderTexture& target, const RenderEnvironment& env, double time,
                              RenderStats& stats) {
    stats_ = &stats;
    const float aspect = camera.aspect();
    Mat4 shadow_matrix;
    const bool shadows = scene_.sun && scene_.sun->shadows && env.shadow_map_size > 0;
    if (shadows) shadow_pass(camera, env, aspect, shadow_matrix);
    shadows_on_ = shadows;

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

    const Mat4 view_proj = camera.projection_matrix(aspect) * camera.view_matrix();
    const Vec3 eye = camera.transform().position();
    Plane planes[6];
    frustum_planes(view_proj, planes);

    glUseProgram(lit_.id);
    glUniformMatrix4fv(lit_.view_proj, 1, GL_FALSE, &view_proj.m[0][0]);
    glUniformMatrix4fv(lit_.shadow_matrix, 1, GL_FALSE, &shadow_matrix.m[0][0]);
    glUniform3f(lit_.ambient_sky, env.ambient_sky.r, env.ambient_sky.g, env.ambient_sky.b);
    glUniform3f(lit_.ambient_ground, env.ambient_ground.r, env.ambient_ground.g, env.ambient_ground.b);
    if (scene_.sun) {
        const Vec3 to_light = -scene_.sun->direction().normalized();
        const Color c = scene_.sun->color * scene_.sun->intensity;
        glUniform3f(lit_.sun_dir, to_light.x, to_light.y, to_light.z);
        glUniform3f(lit_.sun_color, c.r, c.g, c.b);
    } else {
        glUniform3f(lit_.sun_dir, 0, 1, 0);
        glUniform3f(lit_.sun_color, 0, 0, 0);
    }
    glUniform2f(lit_.shadow_texel, shadow_size_ ? 1.0f / static_cast<float>(shadow_size_) : 0.0f,
                shadow_size_ ? 1.0f / static_cast<float>(shadow_size_) : 0.0f);
    if (shadows)
        bind_texture_unit(2, shadow_map_, 0);

    // The point lights nearest the camera, as many as the shader takes.
    std::sort(scene_.point_lights.begin(), scene_.point_lights.end(), [&](Light* a, Light* b) {
        return (a->transform().position() - eye).length_squared() < (b->transform().position() - eye).length_squared();
    });
    float point_pos[kMaxPointLights * 4] = {};
    float point_color[kMaxPointLights * 3] = {};
    int points = 0;
    for (Light* l : scene_.point_lights) {
        if (points == kMaxPointLights) break;
        if (!camera.culling_mask.contains(l->object().layer())) continue;
        const Vec3 p = l->transform().position();
        const Color c = l->color * l->intensity;
        point_pos[points * 4 + 0] = p.x;
        point_pos[points * 4 + 1] = p.y;
        point_pos[points * 4 + 2] = p.z;
        point_pos[points * 4 + 3] = l->range;
        point_color[points * 3 + 0] = c.r;
        point_color[points * 3 + 1] = c.g;
        point_color[points * 3 + 2] = c.b;
        ++points;
    }
    glUniform1i(lit_.point_count, points);
    if (points) {
        glUniform4fv(lit_.point_pos, points, point_pos);
        glUniform3fv(lit_.point_color, points, point_color);
    }
    glUniform3f(lit_.camera_pos, eye.x, eye.y, eye.z);
    glUniform3f(lit_.fog_color, env.fog_color.r, env.fog_color.g, env.fog_color.b);
    glUniform2f(lit_.fog_range, env.fog_start, env.fog_end > env.fog_start ? 1.0f / (env.fog_end - env.fog_start) : 0.0f);

    transparent_.clear();
    for (MeshRenderer* r : scene_.meshes) {
        if (r->is_shadows_only() || !camera.culling_mask.contains(r->object().layer())) continue;
        const std::shared_ptr<Mesh>& mesh = r->mesh();
        if (!mesh) continue;
        GpuMesh* g = mesh_for(*mesh);
        if (!g) continue;
        const Mat4& model = r->transform().local_to_world();
        const Vec3 centre = model.transform_point(g->centre);
        if (!sphere_visible(planes, centre, g->radius * max_scale(model))) continue;
        const Material& m = r->material_in_use();
        if (m.is_transparent()) {
            transparent_.push_back({r, g, (centre - eye).length_squared()});
            continue;
        }
        apply_blend(m);
        draw_mesh(*r, m, *g, time);
    }
    // Queue order first, then far to near so blended surfaces cover what is behind them.
    std::sort(transparent_.begin(), transparent_.end(), [](const Transparent& a, const Transparent& b) {
        const int qa = a.renderer->material_in_use().render_queue, qb = b.renderer->material_in_use().render_queue;
        return qa != qb ? qa < qb : a.distance > b.distance;
    });
    for (const Transparent& tr : transparent_) {
        const Material& m = tr.renderer->material_in_use();
        apply_blend(m);
        draw_mesh(*tr.renderer, m, *tr.mesh, time);
    }

    // Particles and lines: blended over the scene, tested against its depth, never writing it.
    sprite_vertices_.clear();
    sprite_batches_.clear();
    build_particles(camera);
    build_lines(camera);
    if (!sprite_batches_.empty()) {
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        draw_sprites(view_proj, sprite_vertices_, sprite_batches_, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    stats_ = nullptr;
}

// ---------------------------------------------------------------- particles and lines

void GpuRenderer::build_particles(Camera& camera) {
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    for (ParticleSystem* ps : scene_.particles) {
        if (ps->particle_count() == 0 || !camera.culling_mask.contains(ps->object().layer())) continue;
        const bool local = ps->simulation_space == SimulationSpace::Local;
        const Mat4& m = ps->transform().local_to_world();
        const auto start = static_cast<std::uint32_t>(sprite_vertices_.size());
        for (const Particle& p : ps->particles()) {
            const Vec3 c = local ? m.transform_point(p.position) : p.position;
            const float h = ps->size_of(p) * 0.5f;
            const Vec3 r = right * h, u = up * h;
            const Vec3 q[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
            static constexpr Vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            append_quad(sprite_vertices_, q, kUv, ps->color_of(p));
        }
        SpriteBatch b;
        b.source = SpriteBatch::Source::Texture;
        b.texture = ps->texture.path;
        b.first = start;
        b.count = static_cast<std::uint32_t>(sprite_vertices_.size()) - start;
        b.additive = ps->additive;
        sprite_batches_.push_back(std::move(b));
        stats_->particles += ps->particle_count();
    }
}

void GpuRenderer::build_lines(Camera& camera) {
    const Vec3 eye = camera.transform().position();
    for (LineRenderer* lr : scene_.lines) {
        if (lr->position_count() < 2 || !camera.culling_mask.contains(lr->object().layer())) continue;
        lr->world_positions(line_points_);
        if (lr->loop) line_points_.push_back(line_points_.front());
        const Material& m = lr->material_in_use();
        const auto start = static_cast<std::uint32_t>(sprite_vertices_.size());
        const float last = static_cast<float>(line_points_.size() - 1);
        for (std::size_t i = 0; i + 1 < line_points_.size(); ++i) {
            const Vec3 a = line_points_[i], b = line_points_[i + 1];
            const float ta = static_cast<float>(i) / last, tb = static_cast<float>(i + 1) / last;
            // Turned about the segment to face the camera.
            Vec3 side = cross(b - a, eye - (a + b) * 0.5f).normalized();
            if (side.length_squared() < 0.5f) continue;  // seen end-on: nothing to draw
            const Vec3 sa = side * (lerp(lr->start_width, lr->end_width, ta) * 0.5f);
            const Vec3 sb = side * (lerp(lr->start_width, lr->end_width, tb) * 0.5f);
            const Color ca = lerp(lr->start_color, lr->end_color, ta) * m.color;
            const Color cb = lerp(lr->start_color, lr->end_color, tb) * m.color;
            sprite_vertices_.push_back({a - sa, {ta, 0}, ca});
            sprite_vertices_.push_back({b - sb, {tb, 0}, cb});
            sprite_vertices_.push_back({b + sb, {tb, 1}, cb});
            sprite_vertices_.push_back({a - sa, {ta, 0}, ca});
            sprite_vertices_.push_back({b + sb, {tb, 1}, cb});
            sprite_vertices_.push_back({a + sa, {ta, 1}, ca});
        }
        const auto count = static_cast<std::uint32_t>(sprite_vertices_.size()) - start;
        if (!count) continue;
        SpriteBatch b;
        b.source = m.main_texture.texture.empty() ? SpriteBatch::Source::Flat : SpriteBatch::Source::Texture;
        b.texture = m.main_texture.texture;
        b.first = start;
        b.count = count;
        sprite_batches_.push_back(std::move(b));
    }
}

void GpuRenderer::draw_sprites(const Mat4& view_proj, std::span<const SpriteVertex> vertices,
                               std::span<const SpriteBatch> batches, RenderStats& stats) {
    if (vertices.empty()) return;
    glBindVertexArray(sprite_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
    const std::size_t bytes = vertices.size_bytes();
    if (bytes > sprite_vbo_capacity_) {
        sprite_vbo_capacity_ = std::max(bytes, sprite_vbo_capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprite_vbo_capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glUseProgram(sprite_.id);
    glUniformMatrix4fv(sprite_.view_proj, 1, GL_FALSE, &view_proj.m[0][0]);
    glEnable(GL_BLEND);
    for (const SpriteBatch& b : batches) {
        if (!b.count) continue;
        if (b.source == SpriteBatch::Source::Glyphs) {
            bind_texture_unit(0, atlas_texture_, sampler_clamp_point_);
            glUniform1f(sprite_.alpha_only, 1);
            glUniform2f(sprite_.uv_scale, 1.0f / static_cast<float>(std::max(atlas_width_, 1)),
                        1.0f / static_cast<float>(std::max(atlas_height_, 1)));
        } else {
            const GLuint tex = b.source == SpriteBatch::Source::Flat ? white_.id : texture_for(b.texture).id;
            bind_texture_unit(0, tex, sampler_clamp_linear_);
            glUniform1f(sprite_.alpha_only, 0);
            glUniform2f(sprite_.uv_scale, 1, 1);
        }
        if (b.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats.draw_calls;
        stats.triangles += static_cast<int>(b.count / 3);
    }
    glBindVertexArray(0);
}

// ---------------------------------------------------------------- images and output

void GpuRenderer::blit(RenderTexture& source, RenderTexture& destination) {
    if (&source == &destination) return;
    GpuTarget& src = target_for(source);
    GpuTarget& dst = target_for(destination);
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(0, 0, dst.width, dst.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    bind_texture_unit(0, src.color,
                      source.settings().filter == TextureFilter::Point ? sampler_clamp_point_ : sampler_clamp_linear_);
    glUseProgram(blit_program_);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GpuRenderer::present(RenderTexture& main_view, RenderSize output) {
    GpuTarget& src = target_for(main_view);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, output.width, output.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bind_texture_unit(0, src.color,
                      main_view.settings().filter == TextureFilter::Point ? sampler_clamp_point_ : sampler_clamp_linear_);
    glUseProgram(blit_program_);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GpuRenderer::draw_ui(std::span<const UiDrawItem> items, RenderSize output, RenderStats& stats) {
    if (items.empty()) return;
    ui_geometry_->build(items, sprite_vertices_, sprite_batches_);
    sync_glyph_atlas();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, output.width, output.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const Mat4 screen = Mat4::orthographic(0, static_cast<float>(output.width), 0, static_cast<float>(output.height), -1, 1);
    draw_sprites(screen, sprite_vertices_, sprite_batches_, stats);
    glDisable(GL_BLEND);
}

}  // namespace afus
