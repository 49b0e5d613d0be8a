/*
 * Draws the area a head can see as a flat fan of triangles. Start creates one mesh and gives it to
 * the renderer; each late update then casts the rays in world space, turns their ends into points
 * in the head's local space and refills that same mesh.
 */
#include "enemies/enemy_vision_ai.h"

#include "enemies/enemy_common.h"
#include "platform/core/object.h"

namespace afus {

AFUS_DEFINE_COMPONENT(EnemyVisionAI)

void EnemyVisionAI::describe(Describe<EnemyVisionAI>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, head);
    AFUS_FIELD(d, viewRadius);
    AFUS_FIELD(d, viewAngle);
    AFUS_FIELD(d, obstacleMask);
    AFUS_FIELD(d, rayCount);
    AFUS_FIELD(d, viewMeshFilter);
    d.method("DrawFieldOfView", &EnemyVisionAI::DrawFieldOfView);
}

void EnemyVisionAI::start() {
    viewMeshFilter = object().get_component<MeshRenderer>();
    viewMesh = std::make_shared<Mesh>();
    // The mesh is handed over only here, so later rebuilds must keep filling this instance instead
    // of making a new one.
    if (MeshRenderer* r = viewMeshFilter.get()) r->set_mesh(viewMesh);
}

void EnemyVisionAI::late_update() { DrawFieldOfView(); }

void EnemyVisionAI::DrawFieldOfView() {
    const Object* h = head.get();
    // Without a fan (no head, no rays) there is nothing to draw.
    if (!h || !viewMesh || rayCount < 1) return;
    const Transform& ht = h->transform();
    const Vec3 origin = ht.position();
    const Quat rotation = ht.rotation();
    vertices_.clear();
    // Vertex 0 is the tip of the fan at the head's own origin, shared by all the triangles.
    vertices_.push_back({0, 0, 0});
    // One ray more than there are triangles, since each triangle lies between two neighbouring
    // rays.
    for (int i = 0; i <= rayCount; ++i) {
        // Spreads the rays evenly about the forward axis. With 90 degrees and 100 rays the step is
        // 0.9: i = 0 gives -45, i = 50 gives 0 and i = 100 gives 45.
        const float a = viewAngle / static_cast<float>(rayCount) * static_cast<float>(i) - viewAngle / 2;
        const Quat yaw = Quat::angle_axis(a, Vec3::up());
        // The yaw is applied before the head's rotation, so the fan tilts with the head instead of
        // staying level.
        const Vec3 dir = (rotation * yaw * Vec3::forward()).normalized();
        // A hit point is in world space and must be converted; the point for a miss is built from
        // the yaw alone and is already local, so the head's rotation must not be applied to it.
        if (auto hit = enemy::raycast_from(*h, origin, dir, viewRadius, obstacleMask))
            vertices_.push_back(ht.inverse_transform_point(hit->point));
        else
            vertices_.push_back(yaw * Vec3{0, 0, viewRadius});
    }
    triangles_.clear();
    // For rayCount = 100 there are 102 vertices, and k runs from 1 to 100; the last triangle is 0,
    // 100, 101.
    for (std::uint32_t k = 1; k + 1 < vertices_.size(); ++k) {
        triangles_.push_back(0);
        triangles_.push_back(k);
        triangles_.push_back(k + 1);
    }
    // Cleared first because, after rayCount has been lowered, the old triangles would point past
    // the end of the new vertices. Normals come last, as they are computed from both lists.
    viewMesh->clear();
    viewMesh->set_vertices(vertices_);
    viewMesh->set_triangles(triangles_);
    viewMesh->recalculate_normals();
}

}  // namespace afus
