/*
 * Builds and tears down the level that the progress tests run in. The constructor registers the
 * component types and sets the content root and the preferences store before load opens the scene.
 * Each load, first or repeated, also steps one frame, so tests meet components that have started.
 * Trigger entries are delivered by calling the handlers directly, without moving anything.
 */
#include "progress_fixture.h"

#include "platform/animation/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/core/content.h"
#include "platform/physics/physics.h"
#include "platform/video/video.h"
#include "progress/register.h"

namespace afus::test {

ProgressLevel::ProgressLevel(const char* scene, const std::string& prefs_file) {
    register_physics_components();
    register_animation_components();
    register_audio_components();
    register_video_components();
    register_progress_components();
    set_content_root(AFUS_TEST_DATA_DIR "/progress/data");
    set_prefs_path(prefs_file);
    load(scene);
}

ProgressLevel::~ProgressLevel() {
    // Cleared while the test's store is still set, so components are destroyed before the settings
    // change under them.
    world.clear();
    set_prefs_path("");
    set_content_root(AFUS_CONTENT_DIR);
}

Object& ProgressLevel::object(const char* id) {
    Object* o = world.find_by_scene_id(id);
    AFUS_ASSERT(o);
    return *o;
}

void ProgressLevel::enter(const char* volume, const char* who) {
    Collider* other = object(who).get_component<Collider>();
    AFUS_ASSERT(other);
    // The pointers are copied first, so a handler that changes the component list does not upset
    // the loop over it.
    std::vector<Component*> targets;
    for (const auto& c : object(volume).components()) targets.push_back(c.get());
    for (Component* c : targets) c->on_trigger_enter(*other);
}

void ProgressLevel::frames(int n) {
    for (int i = 0; i < n; ++i) world.step_frame(kDt);
}

void ProgressLevel::load(const char* scene) {
    error = scenes.load_now(scene);
    frames(1);  // starts run before the first frame
}

void ProgressLevel::reload() { load(scenes.active_scene_name().c_str()); }

}  // namespace afus::test
