// Camera effects: a shake for impacts, its trigger, and a pixelating final
// image for the retro look.
//
// CameraShake: shakeDuration, shakeMagnitude, originalPos; on_enable (takes
//   the rest position); StartShake (a new shake cancels the running one
//   without restoring: only the last restores).
// TriggerShake: cameraShake; the Space key and any contact with its collider.
// PixelateCamera: pixelResolution, currentResolution, its own low-resolution
//   image; a final-image effect on the camera.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"

namespace afus {

class CameraShake : public Component {
    AFUS_COMPONENT(CameraShake, Component)
    static void describe(Describe<CameraShake>& d);

    float shakeDuration = 0.5f;
    float shakeMagnitude = 0.3f;
    Vec3 originalPos;  // local, taken when enabled

    void on_enable() override;

    void StartShake();

private:
    Sequence shake();
};

class TriggerShake : public Component {
    AFUS_COMPONENT(TriggerShake, Component)
    static void describe(Describe<TriggerShake>& d);

    Ref<CameraShake> cameraShake;  // empty: nothing shakes

    void update() override;
    void on_collision_enter(const Collision& collision) override;
};

class PixelateCamera : public CameraImageEffect {
    AFUS_COMPONENT(PixelateCamera, CameraImageEffect)
    static void describe(Describe<PixelateCamera>& d);

    int pixelResolution = 128;  // the square image's side, in pixels
    int currentResolution = 0;  // the side of the image made last

    void start() override;
    void on_disable() override;
    void on_render_image(RenderTexture& source, RenderTexture& destination, ImageBlit& blit) override;

    const RenderTexture* lowResRenderTexture() const { return low_res_.get(); }

private:
    void remake();
    std::unique_ptr<RenderTexture> low_res_;
};

}  // namespace afus
