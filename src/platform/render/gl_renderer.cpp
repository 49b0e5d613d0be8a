// GpuRenderer: particles, lines, the interface, image copies and the output.
// The meshes' passes are in gl_scene_pass.cpp.
#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer_local.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"

namespace afus {

// ---------------------------------------------------------------- particles and lines

void GpuRenderer::build_particles(Camera& camera) {
    // The camera's own axes serve for all the quads, which therefore lie parallel to the image
    // plane instead of turning towards the eye one by one.
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    for (ParticleSystem* ps : scene_.particles) {
        if (ps->particle_count() == 0 || !camera.culling_mask.contains(ps->object().layer())) continue;
        const bool local = ps->simulation_space == SimulationSpace::Local;
        const Mat4& m = ps->transform().local_to_world();
        const auto start = static_cast<std::uint32_t>(sprite_vertices_.size());
        for (const Particle& p : ps->particles()) {
            // Only the centre goes through the object's matrix. The corners are added in world
            // space, so the object's rotation and scale do not act on the quad here.
            const Vec3 c = local ? m.transform_point(p.position) : p.position;
            const float h = ps->size_of(p) * 0.5f;
            const Vec3 r = right * h, u = up * h;
            // Corners run bottom-left, top-left, top-right, bottom-right, in step with kUv. A size
            // of 2 gives h 1, a quad reaching one unit each way from c.
            const Vec3 q[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
            static constexpr Vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            append_quad(sprite_vertices_, q, kUv, ps->color_of(p));
        }
        SpriteBatch b;
        b.source = SpriteBatch::Source::Texture;
        b.texture = ps->texture.path;
        // A batch is a range in the shared vertex list, so nothing else may append between taking
        // start and computing the count.
        b.first = start;
        b.count = static_cast<std::uint32_t>(sprite_vertices_.size()) - start;
        b.additive = ps->additive;
        sprite_batches_.push_back(std::move(b));
        // stats_ starts out null and must point at the frame's counters before this runs.
        stats_->particles += ps->particle_count();
    }
}

void GpuRenderer::build_lines(Camera& camera) {
    const Vec3 eye = camera.transform().position();
    for (LineRenderer* lr : scene_.lines) {
        // Two points make the first segment; fewer would also leave last at 0 and break the
        // division below.
        if (lr->position_count() < 2 || !camera.culling_mask.contains(lr->object().layer())) continue;
        lr->world_positions(line_points_);
        // The first point is repeated to close the ring: four points become five, giving four
        // segments with last at 4.
        if (lr->loop) line_points_.push_back(line_points_.front());
        const Material& m = lr->material_in_use();
        const auto start = static_cast<std::uint32_t>(sprite_vertices_.size());
        const float last = static_cast<float>(line_points_.size() - 1);
        for (std::size_t i = 0; i + 1 < line_points_.size(); ++i) {
            const Vec3 a = line_points_[i], b = line_points_[i + 1];
            // Progress follows the point index, not the distance: three points sit at 0, 0.5 and 1
            // however unequal the segments are. Widths, colours and the texture's u all follow it.
            const float ta = static_cast<float>(i) / last, tb = static_cast<float>(i + 1) / last;
            // Turned about the segment to face the camera.
            Vec3 side = cross(b - a, eye - (a + b) * 0.5f).normalized();
            if (side.length_squared() < 0.5f) continue;  // seen end-on: nothing to draw
            // Half the width goes to either side. With widths 0.2 and 0.4, the point at 0.5 is 0.3
            // wide and its edges lie 0.15 from the line.
            const Vec3 sa = side * (lerp(lr->start_width, lr->end_width, ta) * 0.5f);
            const Vec3 sb = side * (lerp(lr->start_width, lr->end_width, tb) * 0.5f);
            const Color ca = lerp(lr->start_color, lr->end_color, ta) * m.color;
            const Color cb = lerp(lr->start_color, lr->end_color, tb) * m.color;
            // Two triangles sharing the diagonal from a - sa to b + sb; v is 0 on the minus side
            // and 1 on the plus side.
            sprite_vertices_.push_back({a - sa, {ta, 0}, ca});
            sprite_vertices_.push_back({b - sb, {tb, 0}, cb});
            sprite_vertices_.push_back({b + sb, {tb, 1}, cb});
            sprite_vertices_.push_back({a - sa, {ta, 0}, ca});
            sprite_vertices_.push_back({b + sb, {tb, 1}, cb});
            sprite_vertices_.push_back({a + sa, {ta, 1}, ca});
        }
        const auto count = static_cast<std::uint32_t>(sprite_vertices_.size()) - start;
        // Every segment may have been skipped as end-on, and then no batch is added.
        if (!count) continue;
        SpriteBatch b;
        // Flat makes draw_sprites bind the white texture, so the vertex colours show unchanged.
        b.source = m.main_texture.texture.empty() ? SpriteBatch::Source::Flat : SpriteBatch::Source::Texture;
        b.texture = m.main_texture.texture;
        b.first = start;
        b.count = count;
        sprite_batches_.push_back(std::move(b));
    }
}

void GpuRenderer::draw_sprites(const Mat4& view_proj, std::span<const SpriteVertex> vertices,
                               std::span<const SpriteBatch> batches, RenderStats& stats) {
    // sprite_program builds on first use, so a call without vertices does not trigger a build.
    SpriteProgram* program = vertices.empty() ? nullptr : sprite_program();
    if (!program) return;
    glBindVertexArray(sprite_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
    const std::size_t bytes = vertices.size_bytes();
    if (bytes > sprite_vbo_capacity_) {
        // At least doubling keeps slow growth from reallocating each time: with 1000 bytes held, a
        // need of 1200 allocates 2000, and a need of 5000 allocates 5000.
        sprite_vbo_capacity_ = std::max(bytes, sprite_vbo_capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprite_vbo_capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    // Vertices are written from offset 0, so this call's batches can use their first index
    // unchanged, but the previous call's contents are overwritten.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glUseProgram(program->id);
    glUniformMatrix4fv(sprite_.view_proj, 1, GL_FALSE, &view_proj.m[0][0]);
    // Blending stays on when this returns; passes that need it off disable it themselves.
    glEnable(GL_BLEND);
    // Batches are drawn in list order, which decides what blends over what. Texture, uniforms and
    // blend function are set anew for each drawn batch, so none inherits another's state.
    for (const SpriteBatch& b : batches) {
        if (!b.count) continue;
        if (b.source == SpriteBatch::Source::Glyphs) {
            bind_texture_unit(0, atlas_texture_, sampler_clamp_point_);
            glUniform1f(sprite_.alpha_only, 1);
            // Glyph quads carry uv in atlas texels, scaled here to 0..1: texel 64 of a 256 wide
            // atlas becomes 0.25. The max avoids dividing by zero while the atlas has no size.
            glUniform2f(sprite_.uv_scale, 1.0f / static_cast<float>(std::max(atlas_width_, 1)),
                        1.0f / static_cast<float>(std::max(atlas_height_, 1)));
        } else {
            const GLuint tex = b.source == SpriteBatch::Source::Flat ? white_.id : texture_for(b.texture).id;
            bind_texture_unit(0, tex, sampler_clamp_linear_);
            glUniform1f(sprite_.alpha_only, 0);
            glUniform2f(sprite_.uv_scale, 1, 1);
        }
        // The normal mode has its own alpha factors so that an opaque target stays opaque: alpha
        // 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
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

// ---------------------------------------------------------------- pictures

namespace {
// A player hidden this long gives its texture back; one shown again only
// uploads its current picture anew.
constexpr std::uint64_t kPictureIdleFrames = 120;
}  // namespace

void GpuRenderer::draw_picture(const PictureDrawItem& item, RenderTexture& target, RenderSize shown,
                               RenderStats& stats) {
    if (!item.rgba || item.width <= 0 || item.height <= 0 || shown.width <= 0 || shown.height <= 0) return;
    const GLuint program = picture_program();
    if (!program) return;
    GpuPicture& pic = pictures_[item.key];  // allocates only for a new player
    pic.last_used_frame = frame_;
    // A new entry has size 0 by 0 and the item's sides are positive, so a first picture counts as
    // resized and gets its storage from glTexImage2D.
    const bool resized = pic.width != item.width || pic.height != item.height;
    if (!pic.id) glGenTextures(1, &pic.id);
    if (resized || pic.serial != item.serial) {
        bind_texture_unit(0, pic.id, sampler_clamp_linear_);
        // Rows of four-byte pixels are multiples of 4, so the data is read as tightly packed. This
        // is global GL state, so it is set before the upload.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        if (resized)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, item.width, item.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, item.rgba);
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, item.width, item.height, GL_RGBA, GL_UNSIGNED_BYTE, item.rgba);
        pic.width = item.width;
        pic.height = item.height;
        pic.serial = item.serial;
        ++stats.picture_uploads;
        // Widened before multiplying, so large pictures do not overflow int.
        stats.picture_upload_bytes += static_cast<long long>(item.width) * item.height * 4;
    }

    GpuTarget& dst = target_for(target);
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(0, 0, dst.width, dst.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    // glClear ignores the viewport and so covers the whole target; the smaller viewport set below
    // confines the picture alone.
    glClear(GL_COLOR_BUFFER_BIT);  // the bars beside the fitted picture
    // Fitted in the shape it is seen at (the main view is stretched to the
    // output), then mapped to the target's pixels.
    const float scale = std::min(static_cast<float>(shown.width) / static_cast<float>(item.width),
                                 static_cast<float>(shown.height) / static_cast<float>(item.height));
    // fx and fy are the shares of the shown image that the picture fills. A 1600x900 picture shown
    // at 1600x1200 gives 1 and 0.75; in an 800x400 target that is 800x300 with bars of 50 rows,
    // which the stretch to 1600x1200 turns back into 1600x900.
    const float fx = static_cast<float>(item.width) * scale / static_cast<float>(shown.width);
    const float fy = static_cast<float>(item.height) * scale / static_cast<float>(shown.height);
    // At least one pixel, so a very thin picture still gets a viewport with an area.
    const int w = std::clamp(static_cast<int>(std::lround(fx * static_cast<float>(dst.width))), 1, dst.width);
    const int h = std::clamp(static_cast<int>(std::lround(fy * static_cast<float>(dst.height))), 1, dst.height);
    glViewport((dst.width - w) / 2, (dst.height - h) / 2, w, h);
    bind_texture_unit(0, pic.id, sampler_clamp_linear_);
    glUseProgram(program);
    // The draw takes no vertex data, but a core profile still requires a bound vertex array. One
    // triangle is clipped to the viewport set above.
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++stats.pictures;
    ++stats.draw_calls;
    stats.triangles += 1;
}

void GpuRenderer::free_idle_pictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // A picture last drawn in frame 100 is kept through frame 220 and freed in 221. The GL
        // texture is deleted before the entry, which holds its id.
        if (frame_ - it->second.last_used_frame > kPictureIdleFrames) {
            glDeleteTextures(1, &it->second.id);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- images and output

void GpuRenderer::blit(RenderTexture& source, RenderTexture& destination) {
    // Sampling a texture while drawing into it is undefined in GL, so a copy onto itself is
    // skipped.
    if (&source == &destination) return;
    GpuTarget& src = target_for(source);
    GpuTarget& dst = target_for(destination);
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(0, 0, dst.width, dst.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The source's filter decides how the copy is resampled; the destination's setting plays no
    // part.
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
    // The view is stretched over the whole output without keeping its shape, which is why
    // draw_picture fits pictures to the shown size.
    glViewport(0, 0, output.width, output.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // glClear obeys the depth mask, so a pass that left depth writes off would keep the depth
    // buffer from being cleared.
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
    // The build must come first: the sync then brings the atlas texture and its size in line with
    // the quads just made, before draw_sprites samples it. The whole interface goes over the
    // output, so it has to follow present, which clears it.
    ui_geometry_->build(items, sprite_vertices_, sprite_batches_);
    sync_glyph_atlas();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, output.width, output.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // One unit is one output pixel, so the interface keeps its sharpness whatever size the main
    // view has.
    const Mat4 screen = Mat4::orthographic(0, static_cast<float>(output.width), 0, static_cast<float>(output.height), -1, 1);
    draw_sprites(screen, sprite_vertices_, sprite_batches_, stats);
    glDisable(GL_BLEND);
}

}  // namespace afus
