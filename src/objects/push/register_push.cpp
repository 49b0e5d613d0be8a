/*
 * Registers the push family's component types, one register_component call per type, grouped by
 * role. A new component of this family needs its own call here beside its AFUS_DEFINE_COMPONENT
 * line.
 */
#include "objects/push/register_push.h"

#include "objects/push/boxes.h"
#include "objects/push/followers.h"
#include "objects/push/handle_pull.h"
#include "objects/push/hold_action.h"
#include "objects/push/props.h"
#include "objects/push/push_supports.h"
#include "objects/push/rigid_push.h"

namespace afus {

void register_push_components() {
    // Handle pulls and the hands.
    register_component<ZizzDhayenn>();
    register_component<Zizzzzzzzzzzz>();
    // These two work as a pair: HoldAction refers to a HandIKController and writes its hand
    // weights.
    register_component<HoldAction>();
    register_component<HandIKController>();
    // Rigid-body pushes and their side probes.
    register_component<zizzDvelopiiiii>();
    register_component<zizzzzFinnnnn>();
    // The two probes are the types that the push objects above refer to through darwat and gouch.
    register_component<NnZizzAdarWATT>();
    register_component<NnzizzAgoucheee>();
    // Followers.
    register_component<ZizNouvou>();
    register_component<AzizObj>();
    register_component<ZizzzObjjctttt>();
    register_component<ZizHaja>();
    register_component<LockPositone>();
    register_component<linkPosition>();
    // Supports.
    register_component<limitPosition>();
    register_component<zizzKhafaaa>();
    register_component<coliderziiizz>();
    register_component<AzizAfos>();
    // Boxes and props.
    register_component<BoxJumpp>();
    register_component<BoxPhysics>();
    register_component<BoxGrabber>();
    register_component<CubeSliding>();
    register_component<jjj>();
    // From here on come the six components defined in props.cpp, in the same order as their
    // definitions there.
    register_component<RigidbodyScript>();
    register_component<ActivateRigidbodyOnTrigger>();
    register_component<windddd>();
    register_component<facrounee>();
    register_component<RotationWatcher>();
    register_component<ObjectSideChecker>();
}

}  // namespace afus
