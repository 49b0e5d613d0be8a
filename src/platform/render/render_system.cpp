#include "platform/render/render_system.h"

#include <algorithm>
#include <optional>

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/atmosphere.h"
#include "platform/render/camera.h"
#include "platform/render/gl_program_cache_local.h"
#include "platform/render/gl_renderer_local.h"

#if AFUS_RENDER_HAS_UI
#include "platform/ui/ui_draw.h"
#endif

namespace afus {
namespace {

// Image effects run without a GPU too; their copies then do nothing.
class NoBlit final : public ImageBlit {
public:
    void blit(RenderTexture&, RenderTexture&) override {}
};

class GpuBlit final : public ImageBlit {
public:
    explicit GpuBlit(GpuRenderer& gpu) : gpu_(gpu) {}
    void blit(RenderTexture& source, RenderTexture& destination) override { gpu_.blit(source, destination); }

private:
    GpuRenderer& gpu_;
};

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world), program_cache_folder_(ProgramBinaryCache::default_folder()) {
    auto main = std::make_unique<RenderTexture>(RenderTextureSettings{}, std::string(kMainViewTexture));
    main->create();
    main_view_ = main.get();
    named_textures_.push_back(std::move(main));
    set_quality_level(kDefaultQualityLevel);
#if AFUS_RENDER_HAS_UI
    ui_source_ = [](World& w, Vec2 screen, std::vector<UiDrawItem>& out) { collect_ui_draw_items(w, screen, out); };
#endif
}

RenderSystem::~RenderSystem() {
    // GPU objects can only be freed while their context is current, and no
    // GL call may run without one; whoever attached detaches first. Left
    // attached, they are left to the context's own end.
    if (gpu_) (void)gpu_.release();
}

// ---------------------------------------------------------------- output and quality

void RenderSystem::set_output_size(RenderSize size) {
    AFUS_FAIL_SOFT(size.width >= 1 && size.height >= 1,
                   "output size " + std::to_string(size.width) + "x" + std::to_string(size.height) + " ignored");
    output_size_ = size;
}

void RenderSystem::set_quality_level(int level) {
    std::optional<RenderSize> size = quality_level_size(level);
    quality_level_ = level;
    if (!size) return;
    // Released first, so the old size's memory is gone before the new one is made.
    main_view_->release();
    main_view_->set_size(size->width, size->height);
    main_view_->create();
}

// ---------------------------------------------------------------- render textures

RenderTexture& RenderSystem::render_texture(std::string_view name) {
    if (RenderTexture* t = find_render_texture(name)) return *t;
    auto t = std::make_unique<RenderTexture>(RenderTextureSettings{}, std::string(name));
    t->create();
    named_textures_.push_back(std::move(t));
    return *named_textures_.back();
}

RenderTexture* RenderSystem::find_render_texture(std::string_view name) const {
    for (const auto& t : named_textures_)
        if (t->name() == name) return t.get();
    return nullptr;
}

// ---------------------------------------------------------------- GPU

bool RenderSystem::attach_gpu(std::string& error) {
    detach_gpu();
    gpu_ = GpuRenderer::create(program_cache_folder_, error);
    return static_cast<bool>(gpu_);
}

void RenderSystem::detach_gpu() { gpu_.reset(); }

std::string RenderSystem::gpu_description() const { return gpu_ ? gpu_->description() : std::string(); }

bool RenderSystem::read_output_pixels(std::vector<std::uint8_t>& rgba, RenderSize& size) {
    size = output_size_;
    return gpu_ && gpu_->read_output_pixels(output_size_, rgba);
}

bool RenderSystem::read_render_texture_pixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) {
    return gpu_ && gpu_->read_texture_pixels(texture, rgba);
}

// ---------------------------------------------------------------- the frame

void RenderSystem::render(World& world) {
    stats_ = RenderStats{};
    if (gpu_)
        gpu_->begin_frame(world);
    else
        detail::released_render_texture_ids().clear();  // nothing on a GPU to free
    gather_cameras(world);
    gather_environment(world);
    for (Camera* camera : cameras_) draw_camera(world, *camera);
    if (gpu_) {
        draw_pictures(world);
        gpu_->present(*main_view_, output_size_);
        draw_interface(world);
        gpu_->end_frame();
    }
    overlay_.clear();
}

void RenderSystem::gather_cameras(World& world) {
    scratch_components_.clear();
    world.find_all_of_type(Camera::static_type(), scratch_components_);
    cameras_.clear();
    for (Component* c : scratch_components_)
        if (c->is_active_and_enabled()) cameras_.push_back(static_cast<Camera*>(c));
    // Lower depth first, ties in scene order. An insertion sort: a handful of
    // cameras, and std::stable_sort takes a heap buffer every frame.
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
}

void RenderSystem::gather_environment(World& world) {
    frame_environment_ = environment_;
    scratch_components_.clear();
    world.find_all_of_type(Atmosphere::static_type(), scratch_components_);
    for (Component* c : scratch_components_)
        if (c->is_active_and_enabled()) {
            static_cast<Atmosphere*>(c)->apply_to(frame_environment_);
            break;
        }
}

void RenderSystem::draw_camera(World& world, Camera& camera) {
    RenderTexture* target = main_view_;
    if (!camera.target_texture.empty()) target = &render_texture(camera.target_texture);
    // The main view is shown stretched to the output, so it is drawn with
    // the output's shape: only its resolution changes with the quality.
    const float output_aspect = static_cast<float>(output_size_.width) / static_cast<float>(output_size_.height);
    camera.set_aspect(target == main_view_ ? output_aspect
                                           : static_cast<float>(target->width()) / static_cast<float>(target->height()));
    ++stats_.cameras;

    scratch_components_.clear();
    for (const auto& c : camera.object().components())
        if (c->type().is_a(CameraImageEffect::static_type()) && c->is_active_and_enabled())
            scratch_components_.push_back(c.get());
    if (scratch_components_.empty()) {
        if (gpu_) gpu_->draw_camera(camera, *target, frame_environment_, world.time().time, stats_);
        return;
    }
    // With effects the camera draws into an image of the target's size,
    // and the effects carry it to the target.
    RenderTexture& drawn = effect_image(target->size(), target);
    if (gpu_) gpu_->draw_camera(camera, drawn, frame_environment_, world.time().time, stats_);
    run_image_effects(drawn, *target);
}

void RenderSystem::draw_pictures(World& world) {
    pictures_.clear();
    if (picture_source_) picture_source_(world, pictures_);
    for (const PictureDrawItem& p : pictures_) {
        RenderTexture& target = p.target_texture.empty() ? *main_view_ : render_texture(p.target_texture);
        const RenderSize shown = &target == main_view_ ? output_size_ : target.size();
        gpu_->draw_picture(p, target, shown, stats_);
    }
}

void RenderSystem::draw_interface(World& world) {
    ui_items_.clear();
    if (ui_source_)
        ui_source_(world, {static_cast<float>(output_size_.width), static_cast<float>(output_size_.height)}, ui_items_);
    ui_items_.insert(ui_items_.end(), overlay_.begin(), overlay_.end());
    stats_.ui_items = static_cast<int>(ui_items_.size());
    gpu_->draw_ui(ui_items_, output_size_, stats_);
}

RenderTexture& RenderSystem::effect_image(RenderSize size, const RenderTexture* not_this) {
    for (const auto& img : effect_images_)
        if (img->size() == size && img.get() != not_this) return *img;
    RenderTextureSettings s;
    s.width = size.width;
    s.height = size.height;
    effect_images_.push_back(std::make_unique<RenderTexture>(s, "CameraImage"));
    effect_images_.back()->create();
    return *effect_images_.back();
}

void RenderSystem::run_image_effects(RenderTexture& drawn, RenderTexture& target) {
    NoBlit no_blit;
    std::optional<GpuBlit> gpu_blit;
    if (gpu_) gpu_blit.emplace(*gpu_);
    ImageBlit& blit = gpu_blit ? static_cast<ImageBlit&>(*gpu_blit) : no_blit;
    // Each effect reads what the previous one wrote; the last writes the
    // target, the others one of two images of the target's size in turn.
    RenderTexture* source = &drawn;
    const std::size_t count = scratch_components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RenderTexture* destination = &target;
        if (i + 1 < count) destination = &effect_image(target.size(), source);
        static_cast<CameraImageEffect*>(scratch_components_[i])->on_render_image(*source, *destination, blit);
        ++stats_.image_effects;
        source = destination;
    }
}

}  // namespace afus
