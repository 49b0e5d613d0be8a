#include "player/raycast_jump.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/scene_manager.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RaycastJump)

void RaycastJump::describe(Describe<RaycastJump>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, soti);
}

void RaycastJump::update() {
    Animator* anim = player.get();
    // The object goes at the end of the frame; this frame's ray still runs.
    if (anim && anim->is_in_state(contract::state::agheliAmathe) && !object().is_destroyed())
        world().destroy(object());

    auto hit = PhysicsSystem::of(world()).raycast(transform().position(), transform().forward(), dastons, layermask);
    if (hit) {
        // Hit data lasts only until the next query, which a receiver may make.
        Object& target = *hit->object;
        if (target.compare_tag(contract::tag::DeathZone)) {
            SceneManager& scenes = world().system<SceneManager>();
            const int index = scenes.active_scene_index();
            // A scene opened by file path has no build index: reload it by name.
            if (index >= 0) scenes.request_load_by_index(index);
            else scenes.request_reload();
        }
        world().send_message_upwards(target, contract::message::LINCE);
        soti = true;
    } else if (soti && anim && anim->is_in_state(contract::state::BlendTree)) {
        soti = false;
    }
}

}  // namespace afus
