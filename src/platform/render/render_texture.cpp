/*
 * Tracks what a texture should look like and leaves the GPU side to whoever polls it. A setter
 * returns early when nothing changes, so the revision moves only on a real difference. Ids come
 * from one atomic counter, and releasing or destroying a texture queues its id on a shared list.
 */
#include "platform/render/render_texture.h"

#include <atomic>

#include "platform/core/log.h"

namespace afus {
namespace {
std::atomic<std::uint64_t> next_texture_id{1};
}  // namespace

namespace detail {
std::vector<std::uint64_t>& released_render_texture_ids() {
    static std::vector<std::uint64_t> ids;
    return ids;
}
}  // namespace detail

RenderTexture::RenderTexture(RenderTextureSettings settings, std::string name)
    : name_(std::move(name)), settings_(settings), id_(next_texture_id++) {
    // settings_ already holds these numbers, so a valid size returns early and the revision stays
    // 1; 0x512 becomes 1x512 and moves it to 2.
    set_size(settings.width, settings.height);
}

RenderTexture::~RenderTexture() { detail::released_render_texture_ids().push_back(id_); }

void RenderTexture::set_size(int width, int height) {
    if (width < 1 || height < 1) {
        log_warning("RenderTexture \"" + name_ + "\": size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is not allowed; using at least 1x1");
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    if (width == settings_.width && height == settings_.height) return;
    settings_.width = width;
    settings_.height = height;
    ++revision_;
}

void RenderTexture::set_filter(TextureFilter filter) {
    if (settings_.filter == filter) return;
    settings_.filter = filter;
    ++revision_;
}

void RenderTexture::set_wrap(TextureWrap wrap) {
    if (settings_.wrap == wrap) return;
    settings_.wrap = wrap;
    ++revision_;
}

void RenderTexture::set_depth_bits(int bits) {
    // Rounds up to a supported depth: 1 to 16 give 16, and 17 or more give 24.
    bits = bits <= 0 ? 0 : (bits <= 16 ? 16 : 24);
    if (settings_.depth_bits == bits) return;
    settings_.depth_bits = bits;
    ++revision_;
}

void RenderTexture::create() {
    if (created_) return;
    created_ = true;
    ++revision_;
}

void RenderTexture::release() {
    if (!created_) return;
    created_ = false;
    ++revision_;
    detail::released_render_texture_ids().push_back(id_);
}

}  // namespace afus
