// Spawners: copies of template objects made on a button, an animation event
// or a finger.
//
// SpawnnObjj       AjoutObj: while the player is in `oo`, a copy of `hitblood` here
// Spawner          SpawnTemplate: a copy at the spawn point, gone 2 s later
// UIRemoteSpawner  `remote` follows the first finger on `canvasRect`
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui_rect.h"
#include "puzzles/activations/zones.h"

namespace afus {

class SpawnnObjj : public Component {
    AFUS_COMPONENT(SpawnnObjj, Component)
    static void describe(Describe<SpawnnObjj>& d);

    ObjectRef hitblood;  // template
    ObjectRef bb;        // kept for scenes that set it; nothing reads it
    ObjectRef button;
    Ref<activeObjecttt> oo;

    void AjoutObj();
};

class Spawner : public Component {
    AFUS_COMPONENT(Spawner, Component)
    static void describe(Describe<Spawner>& d);

    ObjectRef templateToSpawn;
    ObjectRef spawnPoint;

    void SpawnTemplate();
};

class UIRemoteSpawner : public Component {
    AFUS_COMPONENT(UIRemoteSpawner, Component)
    static void describe(Describe<UIRemoteSpawner>& d);

    Ref<UiRect> canvasRect;
    Ref<UiRect> remote;

    void update() override;
};

}  // namespace afus
