/*
 * Breaks a barrel in two stages: a hit breaks it in the running scene, and a later save call
 * records that and removes the object. razzz sets isBroken, which SaveAndDestroy requires, and
 * starts drop, which hands over to watch_drop once an item has been spawned. start has to run
 * before a save, because it builds the key that both the load check and the save use.
 */
#include "progress/barmillll.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(barmillll)

void barmillll::describe(Describe<barmillll>& d) {
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, dropTemplates);
    AFUS_FIELD(d, spawnPoint);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, spawnSound);
    AFUS_FIELD(d, currentSpawned);
    AFUS_FIELD(d, saveKey);
    AFUS_FIELD(d, isBroken);
    d.method("razzz", &barmillll::razzz).method("SaveAndDestroy", &barmillll::SaveAndDestroy);
}

void barmillll::start() {
    saveKey = progress_keys::barrel_key(object().name());
    if (prefs().get_int(saveKey, 0) == 1) world().destroy(object());
}

void barmillll::razzz() {
    if (isBroken) return;
    isBroken = true;
    // The sword stops touching it and the player can walk through.
    std::vector<Collider*> colliders;
    object().get_components(colliders);
    // Just the colliders go here; the object stays, since it still has to run the drop sequence
    // and take the later save call.
    for (Collider* c : colliders) world().destroy(*c);
    if (Animator* anim = Player.get()) anim->play("1");
    if (AudioSource* source = audioSource.get(); source && !spawnSound.empty()) source->play_one_shot(spawnSound);
    start_sequence(drop(0.2f));
}

Sequence barmillll::drop(float delay) {
    co_await wait_seconds(delay);
    if (currentSpawned.get() || dropTemplates.empty()) co_return;
    // The pick is used as an index, so the upper bound must be excluded: three templates may give
    // 0, 1 or 2.
    const int pick = world().random_range_int(0, static_cast<int>(dropTemplates.size()));
    Object* source = dropTemplates[static_cast<std::size_t>(pick)].get();
    if (!source) {
        log_warning("barmillll on \"" + object().path() + "\": drop template " + std::to_string(pick) +
                    " is empty; nothing drops");
        co_return;
    }
    const Object* at = spawnPoint.get();
    const Vec3 where = (at ? at->transform() : transform()).position();
    currentSpawned = world().instantiate(*source, where, Quat::identity()).ref();
    // Started after the assignment above, because a watcher that found the handle empty would end
    // at once.
    start_sequence(watch_drop());
}

// Until the drop is gone (picked up, timed out), a second one must not appear.
Sequence barmillll::watch_drop() {
    while (currentSpawned.get()) co_await next_frame();
    currentSpawned = ObjectRef();
}

void barmillll::SaveAndDestroy() {
    // Already on its way out: a second save volume in the same frame saves nothing new.
    if (!isBroken || object().is_destroyed()) return;
    log_message("✅ تم الحفظ: " + saveKey);
    // The mark has to be in the store before the flush that makes it permanent. The flush result
    // is not checked, so the barrel goes either way.
    prefs().set_int(saveKey, 1);
    progress_keys::flush_progress();
    world().destroy(object());
}

}  // namespace afus
