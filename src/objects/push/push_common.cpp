/*
 * Gives the push components their shared guards, look swap and single-axis moves as free functions
 * that keep no state. The guards and in_state accept empty references and answer false, so callers
 * can test them without checking first.
 */
#include "objects/push/push_common.h"

#include "context/nn_dhagar.h"

namespace afus::push {

bool player_is_dead(const Ref<Component>& mm) {
    const Component* over = mm.get();
    if (!over) return false;
    const FieldInfo* matt = over->type().find_field("matt");
    // A field of the same name but another kind is refused here, since as_bool is meant for a
    // bool.
    if (!matt || matt->kind != FieldKind::Bool) return false;
    return matt->get(over->type().self(const_cast<Component*>(over))).as_bool();
}

bool pull_blocked(const Ref<NnDhagar>& kk) {
    const NnDhagar* probe = kk.get();
    return probe && probe->tochhhi;
}

void swap_look(Animator& animator, const ControllerAsset& controller, const std::string& avatar) {
    if (controller.controller) animator.set_controller_asset(controller);
    if (!avatar.empty() && animator.avatar() != avatar) animator.set_avatar(avatar);
}

void set_world_x(Object& object, float x) {
    Vec3 p = object.transform().position();
    p.x = x;
    object.transform().set_position(p);
}

void set_world_z(Object& object, float z) {
    Vec3 p = object.transform().position();
    p.z = z;
    object.transform().set_position(p);
}

void move_world_x(Object& object, float dx) { object.transform().translate({dx, 0, 0}); }

SideFlags side_of(const Transform& self, const Transform& player) {
    Vec3 to_player = player.position() - self.position();
    // Within 0.00001 m the direction means nothing: no side at all.
    to_player = to_player.length() > 0.00001f ? to_player / to_player.length() : Vec3{};
    // Both dots are taken on a unit vector, so the band is an angle, not a distance. With
    // unrotated axes an offset of (3, 4, 0) becomes (0.6, 0.8, 0): right and above.
    const float across = dot(to_player, self.right());
    const float upward = dot(to_player, self.up());
    return {.right = across > 0.1f, .left = across < -0.1f, .above = upward > 0.1f, .below = upward < -0.1f};
}

bool in_state(const Ref<Animator>& animator, std::string_view state) {
    const Animator* a = animator.get();
    return a && a->is_in_state(state);
}

}  // namespace afus::push
