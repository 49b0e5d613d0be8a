/*
 * Four small components for sample scenes: a spawner, a scene switch, a counter and a timer. Their
 * describe functions publish fields and methods by name, and those names are what scenario "set",
 * "call" and "expect" steps look up, so renaming one breaks the files that use it.
 */
#include "app/samples.h"

#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SampleSpawner)
AFUS_DEFINE_COMPONENT(SampleSceneSwitch)
AFUS_DEFINE_COMPONENT(SampleCounter)
AFUS_DEFINE_COMPONENT(SampleTimer)

void SampleTimer::describe(Describe<SampleTimer>& d) {
    d.field("delay", &SampleTimer::delay).field("onElapsed", &SampleTimer::onElapsed).field("fired", &SampleTimer::fired);
}

// The coroutine holds a reference to the timer, not a copy, so the timer must outlive the wait.
// `fired` is set before the event, so a listener that reads it sees true.
static Sequence fire_after(SampleTimer& timer) {
    co_await wait_seconds(timer.delay);
    timer.fired = true;
    timer.onElapsed.invoke();
}

void SampleTimer::start() { start_sequence(fire_after(*this)); }

void SampleSpawner::describe(Describe<SampleSpawner>& d) {
    d.field("prefab", &SampleSpawner::prefab)
        .field("interval", &SampleSpawner::interval)
        .field("count", &SampleSpawner::count)
        .field("step", &SampleSpawner::step)
        .field("spawned", &SampleSpawner::spawned);
}

void SampleSpawner::update() {
    Object* source = prefab.get();
    // The clock stands still while there is no template or the count is reached.
    if (!source || spawned >= count) return;
    timer_ += world().time().delta_time;
    if (timer_ < interval) return;
    // Subtracting keeps the remainder, so the average pace holds. With interval 0.5 and frames of
    // 0.3 s, the second frame reaches 0.6, spawns and carries 0.1 over. One frame makes at most
    // one copy.
    timer_ -= interval;
    ++spawned;
    // Offsets start at the spawner, not at the template, and `spawned` is already raised, so the
    // first copy stands one step away.
    Object& copy = world().instantiate(*source, transform().position() + step * static_cast<float>(spawned),
                                       Quat::identity());
    copy.set_name(source->name() + " " + std::to_string(spawned));
    log_message("spawned " + std::to_string(spawned));
}

void SampleSceneSwitch::describe(Describe<SampleSceneSwitch>& d) {
    d.field("sceneName", &SampleSceneSwitch::sceneName)
        .method("LoadScene", &SampleSceneSwitch::LoadScene)
        .method("LoadConfigured", &SampleSceneSwitch::LoadConfigured)
        .method("Reload", &SampleSceneSwitch::Reload);
}

void SampleSceneSwitch::LoadScene(const std::string& name) { world().system<SceneManager>().request_load(name); }
void SampleSceneSwitch::Reload() { world().system<SceneManager>().request_reload(); }

void SampleCounter::describe(Describe<SampleCounter>& d) {
    d.field("count", &SampleCounter::count).method("Bump", &SampleCounter::Bump);
}

void SampleCounter::Bump() {
    ++count;
    log_message("count " + std::to_string(count));
}

void register_sample_components() {
    register_component<SampleSpawner>();
    register_component<SampleSceneSwitch>();
    register_component<SampleCounter>();
    register_component<SampleTimer>();
}

}  // namespace afus
