/*
 * Makes copies of template objects on request and moves a UI element after a finger. The copies
 * are not kept in any field: SpawnnObjj leaves its copy in the world, while Spawner schedules the
 * removal as it creates one.
 */
#include "puzzles/activations/spawners.h"

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SpawnnObjj)
AFUS_DEFINE_COMPONENT(Spawner)
AFUS_DEFINE_COMPONENT(UIRemoteSpawner)

void SpawnnObjj::describe(Describe<SpawnnObjj>& d) {
    AFUS_FIELD(d, hitblood);
    AFUS_FIELD(d, bb);
    AFUS_FIELD(d, button);
    AFUS_FIELD(d, oo);
    d.method("AjoutObj", &SpawnnObjj::AjoutObj);
}

void SpawnnObjj::AjoutObj() {
    activeObjecttt* zone = oo.get();
    // Outside the zone the press does nothing and the button stays shown.
    if (!zone || !zone->Active) return;
    // The copy ignores this object's rotation. The button is hidden below even when there is no
    // template.
    if (Object* t = hitblood.get()) world().instantiate(*t, transform().position(), Quat::identity());
    if (Object* b = button.get()) b->set_active(false);
}

void Spawner::describe(Describe<Spawner>& d) {
    AFUS_FIELD(d, templateToSpawn);
    AFUS_FIELD(d, spawnPoint);
    d.method("SpawnTemplate", &Spawner::SpawnTemplate);
}

void Spawner::SpawnTemplate() {
    Object* t = templateToSpawn.get();
    Object* at = spawnPoint.get();
    if (!t || !at) return;
    Object& copy = world().instantiate(*t, at->transform().position(), at->transform().rotation());
    // Each copy has its own timer, so quick calls can leave several alive together.
    world().destroy(copy, 2);
}

void UIRemoteSpawner::describe(Describe<UIRemoteSpawner>& d) {
    AFUS_FIELD(d, canvasRect);
    AFUS_FIELD(d, remote);
}

void UIRemoteSpawner::update() {
    const InputSystem& input = world().system<InputSystem>();
    if (input.touch_count() < 1) return;
    UiRect* canvas = canvasRect.get();
    UiRect* follower = remote.get();
    if (!canvas || !follower) return;
    // When the conversion yields no point, the follower keeps its last position. Only touch 0 is
    // read.
    if (auto local = canvas->screen_to_local_point(input.touch(0).position)) follower->anchored_position = *local;
}

}  // namespace afus
