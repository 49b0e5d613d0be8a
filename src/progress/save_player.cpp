/*
 * Puts the player back at a stored position on start and stores a new one on request, using the
 * same four keys both ways. start moves nothing if a coordinate is missing, a stored scene name
 * differs from the active one or there is no player object. SavePosition overwrites all four keys,
 * so the latest call replaces a position saved in another scene.
 */
#include "progress/save_player.h"

#include "platform/core/check.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SavePlayer)

void SavePlayer::describe(Describe<SavePlayer>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, x);
    AFUS_FIELD(d, y);
    AFUS_FIELD(d, z);
    d.method("SavePosition", &SavePlayer::SavePosition);
}

std::string SavePlayer::scene_name() const {
    const SceneManager* scenes = world().find_system<SceneManager>();
    // Without a scene manager the save and the check both use an empty name, so such a position
    // still matches itself.
    return scenes ? scenes->active_scene_name() : std::string();
}

void SavePlayer::start() {
    namespace k = progress_keys;
    PrefsStore& store = prefs();
    // Partial data is no position at all.
    if (!store.has_key(k::player_x) || !store.has_key(k::player_y) || !store.has_key(k::player_z)) return;
    if (store.has_key(k::player_scene) && store.get_string_view(k::player_scene) != scene_name()) return;
    Object* p = player.get();
    // p is dereferenced below, so this check comes first; when it fails, x, y and z keep their
    // earlier values.
    AFUS_FAIL_SOFT(p, "no player object on \"" + object().path() + "\"; the saved position is not applied");
    x = store.get_float(k::player_x);
    y = store.get_float(k::player_y);
    z = store.get_float(k::player_z);
    p->transform().set_position({x, y, z});
}

void SavePlayer::SavePosition() {
    namespace k = progress_keys;
    Object* p = player.get();
    AFUS_FAIL_SOFT(p, "no player object on \"" + object().path() + "\"; nothing saved");
    const Vec3 at = p->transform().position();
    PrefsStore& store = prefs();
    x = at.x;
    store.set_float(k::player_x, x);
    y = at.y;
    store.set_float(k::player_y, y);
    z = at.z;
    store.set_float(k::player_z, z);
    store.set_string(k::player_scene, scene_name());
}

}  // namespace afus
