#include "ads/rewarded/rewards.h"

#include "hazards/death/game_overr.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "player/attack/player_attack_3d.h"
#include "progress/keys/progress_keys.h"
#include "progress/sihaaa.h"

namespace afus::rewards {

namespace {

constexpr std::string_view kHealthClass = "GameOverr";

}  // namespace

bool is_player_health(const Component* c) { return c && c->type().name == kHealthClass; }

void restore_lives(Sihaaa* lives) {
    if (lives) lives->forsa = kLives;
    // Sihaaa would store it on its next frame; a reload asked for in this one
    // must not find the old count.
    prefs().set_int(progress_keys::lives, kLives);
    progress_keys::flush_progress();
}

void add_fireballs(World& world) {
    if (PlayerAttack3D* shooter = world.find_first_of_type<PlayerAttack3D>()) {
        shooter->JOZZZZ += kFireballs;
        shooter->store_count();
        return;
    }
    PrefsStore& store = prefs();
    store.set_int(progress_keys::fireball_count, store.get_int(progress_keys::fireball_count, 0) + kFireballs);
    progress_keys::flush_progress();
}

bool player_dead(const Component* health) {
    // The class name was checked, so the cast is to the object's own type.
    return is_player_health(health) && static_cast<const GameOverr*>(health)->matt;
}

Component* player_health(World& world, Component* health) {
    if (is_player_health(health)) return health;
    const TypeInfo* type = TypeRegistry::instance().find(kHealthClass);
    return type ? world.find_first_of_type(*type) : nullptr;
}

}  // namespace afus::rewards
