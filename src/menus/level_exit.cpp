/*
 * Ends a level once: a tagged collider or a direct call reaches Finish, which switches the panels
 * and starts the leave sequence. After its wait, leave asks scene_to_load for a name; that name
 * and the reason returned with it choose between a plain load, a load with a warning and a reload
 * with an error.
 */
#include "menus/level_exit.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_manager.h"

namespace afus {

AFUS_DEFINE_COMPONENT(LevelExit)

void LevelExit::describe(Describe<LevelExit>& d) {
    AFUS_FIELD(d, playerTag);
    AFUS_FIELD(d, message);
    AFUS_FIELD(d, hideOnExit);
    AFUS_FIELD(d, delay);
    AFUS_FIELD(d, nextScene);
    AFUS_FIELD(d, reached);
    d.method("Finish", &LevelExit::Finish);
}

void LevelExit::on_trigger_enter(Collider& other) {
    if (other.object().compare_tag(playerTag)) Finish();
}

void LevelExit::Finish() {
    if (reached) return;
    // Set before the sequence starts, so a second touch during the delay returns early and starts
    // no second load.
    reached = true;
    if (Object* m = message.get()) m->set_active(true);
    for (const ObjectRef& r : hideOnExit)
        if (Object* o = r.get()) o->set_active(false);
    start_sequence(leave());
}

// An empty result means there is no build list entry to go to; a name together with a non-empty
// why is the fallback to the first entry.
std::string LevelExit::scene_to_load(std::string& why) {
    why.clear();
    SceneManager& scenes = world().system<SceneManager>();
    std::string error;
    const std::vector<BuildEntry>* list = scenes.build_list(error);
    if (!list || list->empty()) {
        why = list ? "the build list is empty" : error;
        return {};
    }
    std::string next = nextScene;
    if (next.empty()) {
        int i = scenes.active_scene_index();
        // With three entries, index 1 gives entry 2, while index 2 has no successor and leaves
        // next empty, as does a negative index.
        if (i >= 0 && static_cast<std::size_t>(i) + 1 < list->size())
            next = (*list)[static_cast<std::size_t>(i) + 1].name;
    }
    if (!next.empty() && scenes.build_index_of(next) >= 0) return next;
    const std::string& here = scenes.active_scene_name();
    why = next.empty() ? "no scene follows \"" + here + "\" in the build list"
                       : "\"" + next + "\" is not in the build list yet";
    return list->front().name;
}

Sequence LevelExit::leave() {
    co_await wait_seconds(delay);
    std::string why;
    // Resolved after the wait, so the choice follows nextScene and the build list as they stand
    // then.
    std::string next = scene_to_load(why);
    SceneManager& scenes = world().system<SceneManager>();
    if (next.empty()) {
        // Without a build list there is nowhere to go; replaying is better than a dead end.
        log_error("LevelExit: " + why + "; reloading \"" + scenes.active_scene_name() + "\"");
        scenes.request_reload();
        co_return;
    }
    if (!why.empty()) log_warning("LevelExit: " + why + "; loading the first scene, \"" + next + "\"");
    scenes.request_load(next);
}

}  // namespace afus
