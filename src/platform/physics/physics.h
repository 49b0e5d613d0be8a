// The physics module, for game code: include this one header.
//
//   PhysicsSystem      settings, queries (rays, casts, overlaps, the 2D ray)
//                      and the physics phase of the frame loop
//   Collider           BoxCollider, SphereCollider, CapsuleCollider, MeshCollider
//   CharacterCapsule   the player's capsule mover
//   RigidBody          simulated and kinematic bodies
//   ConfigurableJoint  a body held to the world
//   BoxCollider2D      boxes for the 2D ray
//   PhysicsMaterial    friction and bounce, inline or from a file
//   PhysicsLogger      logs the events its object receives (samples, debugging)
//
// register_physics_components() makes every physics component known to scene
// files; call it once at start-up, before the first scene loads.
//
// Include policy: code outside the module includes this header or any one
// header it lists (and physics_world.h, physics_types.h for the server), never
// physics_world_local.h or checked_field.h, which are the module's own.
// Bullet's headers appear only in the module's .cpp files and
// physics_world_local.h. Inside the module a file includes exactly the
// headers it uses, never this one.
//
// Names: C++ members are snake_case; scene files use the mainstream spelling
// ("angularDrag", "isTrigger"), given in each class's describe().
#pragma once

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/character_capsule.h"
#include "platform/physics/colliders.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_logger.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace afus {

void register_physics_components();

}  // namespace afus
