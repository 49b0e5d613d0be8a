// Camera: a perspective view of the scene, and final-image hooks on it.
//
// Every enabled camera draws each frame, lower depth first, into its target:
// the render texture named by targetTexture, or else the main view, the
// texture the window shows scaled to its size (render_system.h). The camera
// marked isMain is the one game code asks for (Camera::main).
//
// Index: CameraClear, Camera, ImageBlit, CameraImageEffect.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class RenderTexture;

enum class CameraClear { SolidColor, DepthOnly, Nothing };

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// ---------------------------------------------------------------- Camera
class Camera : public Component {
    AFUS_COMPONENT(Camera, Component)
    static void describe(Describe<Camera>& d);

    // ---- settings
    float field_of_view = 60;        // "fieldOfView": vertical, degrees
    float near_clip = 0.3f;          // "nearClipPlane", metres
    float far_clip = 1000;           // "farClipPlane", metres
    float depth = 0;                 // drawing order among cameras, lower first
    bool is_main = false;            // "isMain"
    std::string target_texture;      // "targetTexture": a render texture's name; empty: the main view
    CameraClear clear_flags = CameraClear::SolidColor;  // "clearFlags": SolidColor, DepthOnly, Nothing
    Color background_color{0.56f, 0.71f, 0.86f, 1};    // "backgroundColor"
    LayerMask culling_mask = LayerMask::everything();   // "cullingMask"

    // ---- phases
    void awake() override;  // makes sure the world draws

    // ---- queries
    // The enabled camera marked isMain on an active object; else the first
    // enabled camera; else null.
    static Camera* main(World& world);
    Mat4 view_matrix() const;
    Mat4 projection_matrix(float aspect) const;
    // Width over height of the image it drew last (the window's shape for the
    // main view), 16:9 before the first frame.
    float aspect() const { return aspect_; }
    void set_aspect(float aspect) { aspect_ = aspect > 0 ? aspect : aspect_; }
    // Viewport coordinates: x, y from 0 to 1 (bottom-left origin); z is the
    // distance in metres in front of the camera.
    Vec3 world_to_viewport_point(Vec3 world) const;
    Ray viewport_point_to_ray(Vec2 viewport) const;

private:
    float aspect_ = 16.0f / 9.0f;
};

// ---------------------------------------------------------------- final-image hooks
// What an image effect may do with images: copy one into another, resampled
// with the source's filter (point filtering keeps pixels square).
class ImageBlit {
public:
    virtual ~ImageBlit() = default;
    virtual void blit(RenderTexture& source, RenderTexture& destination) = 0;
};

// A component on a camera's object that gets the camera's finished image
// each frame and writes the final one: post effects. Effects on one camera run
// in component order, each reading what the previous one wrote. Without a
// GPU (headless runs) the hook is still called each frame, with a blit that
// does nothing, so effects keep their own state the same way.
class CameraImageEffect : public Component {
    AFUS_COMPONENT(CameraImageEffect, Component)
    virtual void on_render_image(RenderTexture& source, RenderTexture& destination, ImageBlit& blit) = 0;
};

}  // namespace afus
