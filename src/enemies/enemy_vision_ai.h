// The drawn view cone: each frame after animation a fan of rayCount + 1 rays
// from `head` is cast across viewAngle, and the part of the cone they reach
// is rebuilt as a mesh in head's local space on this object's renderer (the
// object is meant to share head's position and rotation). It only draws;
// nothing reacts to it.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace afus {

// settings player (not used), head, viewRadius, viewAngle, obstacleMask,
// rayCount; state viewMesh (made on start), viewMeshFilter (the renderer of
// its own object); phases start, late_update; entry point DrawFieldOfView
class EnemyVisionAI : public Component {
    AFUS_COMPONENT(EnemyVisionAI, Component)
    static void describe(Describe<EnemyVisionAI>& d);

    static constexpr const char* kMeshName = "Field of View Mesh";

    ObjectRef player;
    ObjectRef head;
    float viewRadius = 10;   // metres
    float viewAngle = 90;    // degrees, the whole fan
    LayerMask obstacleMask;
    int rayCount = 100;      // the fan has rayCount triangles
    std::shared_ptr<Mesh> viewMesh;
    Ref<MeshRenderer> viewMeshFilter;

    void start() override;
    void late_update() override;
    void DrawFieldOfView();

private:
    // Kept between frames so that a rebuild allocates nothing.
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> triangles_;
};

}  // namespace afus
