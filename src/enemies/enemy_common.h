// What the enemies share: their own animator's state names, the tags they
// test, and the small steps every enemy takes (test a state, turn about,
// cast a ray that does not see the caster's own body).
//
// Index: enemy states, tags, helpers.
#pragma once

#include <optional>
#include <string_view>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics_system.h"

namespace afus {

class Object;
class World;

namespace enemy {

// ---------------------------------------------------------------- enemy states
// States of an enemy's own animator (never the player's).
namespace state {
inline constexpr std::string_view walk = "walk";
inline constexpr std::string_view attack = "attack";
inline constexpr std::string_view atackGouche = "atackGouche";
inline constexpr std::string_view edel = "edel";
inline constexpr std::string_view Attack = "Attack";
inline constexpr std::string_view nnSon = "nnSon";
inline constexpr std::string_view blise = "blise";
inline constexpr std::string_view mort = "mort";
inline constexpr std::string_view rouhedddaa = "rouhedddaa";
}  // namespace state

// The walk state's tag, tested by EnemyInstantTurn.
inline constexpr std::string_view kWalkTag = "walk";

// ---------------------------------------------------------------- helpers
// False for an empty reference: a missing animator is never in any state.
inline bool in_state(const Ref<Animator>& animator, std::string_view name) {
    const Animator* a = animator.get();
    return a && a->is_in_state(name);
}

inline void play(const Ref<Animator>& animator, std::string_view name) {
    if (Animator* a = animator.get()) a->play(name);
}

// 180 degrees about the object's own y axis; nothing for an empty reference.
void turn_about(Object* object);

// The nearest hit along a ray that is not the caster itself: the caster's
// object, its ancestors (the enemy's body around a head or an eye) and its
// descendants. Rays start inside the enemy's own collider, and an engine ray
// that starts inside a collider does not report it. No allocation.
std::optional<PhysicsHit> raycast_from(const Object& caster, Vec3 origin, Vec3 direction, float length,
                                       LayerMask mask);

// A one-shot on `source` at `volume`; nothing without a source or a clip
// (an unset clip is a scene's choice of silence, not a mistake).
void play_once(const Ref<AudioSource>& source, const AssetRef& clip, float volume);

// `hit` is `target` or one of its parts.
bool is_part_of(const Object* hit, const Object* target);

}  // namespace enemy
}  // namespace afus
