// Small components used only by the engine's sample scenes
// (content/scenes/samples/): they show one engine feature each.
#pragma once

#include "platform/core/event.h"
#include "platform/core/world.h"

namespace afus {

// Copies its template every `interval` scaled seconds, up to `count` copies,
// each `step` further along; logs "spawned N".
class SampleSpawner : public Component {
    AFUS_COMPONENT(SampleSpawner, Component)
    static void describe(Describe<SampleSpawner>& d);

    ObjectRef prefab;
    float interval = 0.5f;  // seconds
    int count = 3;
    Vec3 step{1, 0, 0};     // metres between copies
    int spawned = 0;        // state

    void update() override;

private:
    float timer_ = 0;
};

// Scene flow entry points for sample buttons and scenarios.
class SampleSceneSwitch : public Component {
    AFUS_COMPONENT(SampleSceneSwitch, Component)
    static void describe(Describe<SampleSceneSwitch>& d);

    std::string sceneName = "";
    void LoadScene(const std::string& name);
    void LoadConfigured() { LoadScene(sceneName); }
    void Reload();
};

// Counts calls from event bindings; logs "count N".
class SampleCounter : public Component {
    AFUS_COMPONENT(SampleCounter, Component)
    static void describe(Describe<SampleCounter>& d);

    int count = 0;
    void Bump();
};

// Fires `onElapsed` once, `delay` scaled seconds after start.
class SampleTimer : public Component {
    AFUS_COMPONENT(SampleTimer, Component)
    static void describe(Describe<SampleTimer>& d);

    float delay = 1.0f;  // seconds
    Event onElapsed;
    bool fired = false;  // state

    void start() override;
};

void register_sample_components();

}  // namespace afus
