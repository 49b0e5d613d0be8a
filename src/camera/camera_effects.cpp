/*
 * Shakes an object's local position for a set time and redraws the camera image through a small
 * square texture. A key press or a collision reaches the shake through StartShake, which runs it
 * as a sequence, one offset per frame. The image effect keeps its texture between frames and
 * rebuilds it when the requested side changes.
 */
#include "camera/camera_effects.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(CameraShake)
AFUS_DEFINE_COMPONENT(TriggerShake)
AFUS_DEFINE_COMPONENT(PixelateCamera)

// ---------------------------------------------------------------- CameraShake

void CameraShake::describe(Describe<CameraShake>& d) {
    AFUS_FIELD(d, shakeDuration);
    AFUS_FIELD(d, shakeMagnitude);
    AFUS_FIELD(d, originalPos);
    d.method("StartShake", &CameraShake::StartShake);
}

void CameraShake::on_enable() { originalPos = transform().local_position(); }

void CameraShake::StartShake() {
    // Two shakes running at once would both write the position each frame.
    stop_all_sequences();
    start_sequence(shake());
}

Sequence CameraShake::shake() {
    // Frame time, so a paused game holds the shake where it is.
    for (float elapsed = 0; elapsed < shakeDuration; elapsed += world().time().delta_time) {
        float x = world().random_range(-1, 1) * shakeMagnitude;
        float y = world().random_range(-1, 1) * shakeMagnitude;
        // Added to the stored position, not the current one, so offsets never pile up; a magnitude
        // of 0.3 keeps x and y within 0.3 of it.
        transform().set_local_position(originalPos + Vec3{x, y, 0});
        co_await next_frame();
    }
    transform().set_local_position(originalPos);
}

// ---------------------------------------------------------------- TriggerShake

void TriggerShake::describe(Describe<TriggerShake>& d) { AFUS_FIELD(d, cameraShake); }

void TriggerShake::update() {
    CameraShake* shake = cameraShake.get();
    if (shake && world().system<InputSystem>().key_pressed(Key::Space)) shake->StartShake();
}

void TriggerShake::on_collision_enter(const Collision&) {
    if (CameraShake* shake = cameraShake.get()) shake->StartShake();
}

// ---------------------------------------------------------------- PixelateCamera

void PixelateCamera::describe(Describe<PixelateCamera>& d) {
    AFUS_FIELD(d, pixelResolution);
    AFUS_FIELD(d, currentResolution);
}

void PixelateCamera::start() { remake(); }

void PixelateCamera::remake() {
    if (low_res_) low_res_->release();
    // A side of zero or less has no pixels to draw into; one pixel is the
    // least image there is.
    int side = std::max(1, pixelResolution);
    RenderTextureSettings settings;
    settings.width = side;
    settings.height = side;
    settings.depth_bits = 0;
    // Point sampling keeps hard-edged blocks when the small image is stretched back up.
    settings.filter = TextureFilter::Point;
    settings.wrap = TextureWrap::Clamp;
    low_res_ = std::make_unique<RenderTexture>(settings, "PixelateCamera");
    low_res_->create();
    // Keeps the raw setting, not the clamped side: with pixelResolution 0 the side is 1, and
    // storing 1 would force a remake every frame.
    currentResolution = pixelResolution;
}

void PixelateCamera::on_render_image(RenderTexture& source, RenderTexture& destination, ImageBlit& blit) {
    // Also makes the image again after on_disable has dropped it.
    if (!low_res_ || currentResolution != pixelResolution) remake();
    blit.blit(source, *low_res_);
    blit.blit(*low_res_, destination);
}

void PixelateCamera::on_disable() {
    if (low_res_) low_res_->release();
    low_res_.reset();
}

}  // namespace afus
