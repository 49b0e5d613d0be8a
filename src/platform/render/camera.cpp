/*
 * Turns a camera's settings and transform into view and projection matrices, and converts between
 * world points, viewport positions and rays. Both conversions use aspect_, so their answers fit
 * the shape last given to set_aspect and change with it.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(Camera)
AFUS_DEFINE_COMPONENT(CameraImageEffect)

void Camera::describe(Describe<Camera>& d) {
    d.field("fieldOfView", &Camera::field_of_view)
        .field("nearClipPlane", &Camera::near_clip)
        .field("farClipPlane", &Camera::far_clip)
        .field("depth", &Camera::depth)
        .field("isMain", &Camera::is_main)
        .field("targetTexture", &Camera::target_texture)
        .enumeration("clearFlags", &Camera::clear_flags, {"SolidColor", "DepthOnly", "Nothing"})
        .field("backgroundColor", &Camera::background_color)
        .field("cullingMask", &Camera::culling_mask);
}

void Camera::awake() { (void)world().system<RenderSystem>(); }

Camera* Camera::main(World& world) {
    // Asked every frame by camera rigs: the list keeps its capacity between calls.
    static thread_local std::vector<Component*> cameras;
    cameras.clear();
    world.find_all_of_type(Camera::static_type(), cameras);
    Camera* first = nullptr;
    for (Component* component : cameras) {
        if (!component->is_active_and_enabled()) continue;
        auto* c = static_cast<Camera*>(component);
        if (c->is_main) return c;
        if (!first) first = c;
    }
    return first;
}

Mat4 Camera::view_matrix() const { return Mat4::view(transform().position(), transform().rotation()); }

Mat4 Camera::projection_matrix(float aspect) const {
    // Out-of-range settings are corrected here, not in the fields: near 0 becomes 0.001, and near
    // 0.3 with far 0 gives a far plane of 0.31, so the depth range never collapses.
    float n = std::max(near_clip, 1e-3f);
    float f = std::max(far_clip, n + 1e-2f);
    float fov = std::clamp(field_of_view, 1.0f, 179.0f);
    return Mat4::perspective(fov, aspect > 0 ? aspect : 1.0f, n, f);
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
    Vec3 v = view_matrix().transform_point(world);
    Mat4 p = projection_matrix(aspect_);
    float w = v.z;  // the projection copies view depth into w
    // A point level with the camera would divide by zero, so it reports the centre with z 0.
    // Behind the camera w is negative and x and y come out mirrored: check z before using them.
    if (std::fabs(w) < 1e-6f) return {0.5f, 0.5f, 0};
    float x = (p.m[0][0] * v.x) / w;
    float y = (p.m[1][1] * v.y) / w;
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, v.z};
}

Ray Camera::viewport_point_to_ray(Vec2 viewport) const {
    // Same clamp as projection_matrix, so ray and image agree. At 60 degrees t is about 0.577;
    // viewport (1, 0.5) at 16:9 gives local (1.026, 0, 1).
    float t = std::tan(std::clamp(field_of_view, 1.0f, 179.0f) * kDegToRad * 0.5f);
    Vec3 local{(viewport.x * 2 - 1) * t * aspect_, (viewport.y * 2 - 1) * t, 1};
    return {transform().position(), transform().rotation() * local.normalized()};
}

}  // namespace afus
