/*
 * Gives the enemy components their shared steps, each of which quietly does nothing, or reports
 * false or no hit, when its input is empty. The ray helper is the one with state: it collects the
 * hits in a buffer shared by all casters, skips the caster's own hierarchy and hands back a copy
 * of the first hit left.
 */
#include "enemies/enemy_common.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus::enemy {

void turn_about(Object* object) {
    if (object) object->transform().rotate_local({0, 180, 0});
}

void play_once(const Ref<AudioSource>& source, const AssetRef& clip, float volume) {
    AudioSource* s = source.get();
    if (s && !clip.empty()) s->play_one_shot(clip, volume);
}

bool is_part_of(const Object* hit, const Object* target) {
    return hit && target && (hit == target || hit->is_descendant_of(*target));
}

std::optional<PhysicsHit> raycast_from(const Object& caster, Vec3 origin, Vec3 direction, float length,
                                       LayerMask mask) {
    // Written as a negation so that NaN is refused along with zero and negative lengths; AiRayCast
    // relies on this when it sets its distance to 0.
    if (!(length > 0.0f)) return std::nullopt;
    // Reused by every caster; the hits live only until the next query anyway.
    static std::vector<PhysicsHit> hits;
    PhysicsSystem& physics = PhysicsSystem::of(caster.world());
    physics.raycast_all(origin, direction, length, hits, mask);
    for (const PhysicsHit& h : hits) {
        const Object* o = h.object;
        if (!o) continue;
        // Only the caster's direct line is skipped: for a head, the body above it and the parts
        // below it. A sibling branch, such as an arm under the same body, still counts as a hit.
        if (o == &caster || caster.is_descendant_of(*o) || o->is_descendant_of(caster)) continue;
        return h;
    }
    return std::nullopt;
}

}  // namespace afus::enemy
